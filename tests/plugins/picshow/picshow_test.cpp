// The display library through its exports: rows drawn into a pixel buffer
// or handed to a callback, clipped at the target's edges.
#include <gtest/gtest.h>

#include <vector>

#include "picshow.h"
#include "base/dynamic_library.h"

namespace {

struct Picshow {
    Picshow() {
        (void)library.Open(TQX_PICSHOW_PATH);
        start = library.Entry<StartShowImageFn>(picshow::kExportStartShowImage);
        show = library.Entry<ShowImageFn>(picshow::kExportShowImage);
        end = library.Entry<EndShowImageFn>(picshow::kExportEndShowImage);
    }
    tqx::base::DynamicLibrary library;
    StartShowImageFn start = nullptr;
    ShowImageFn show = nullptr;
    EndShowImageFn end = nullptr;
};

// A 4 x 3 picture whose pixel (x, y) is (x, y, 9).
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) rgb.insert(rgb.end(), {uint8_t(x), uint8_t(y), 9});
    return rgb;
}

TEST(Picshow, DrawsClippedRowsIntoABufferWithItsOwnStride) {
    Picshow p;
    ASSERT_TRUE(p.start && p.show && p.end) << p.library.Path();
    std::vector<uint8_t> pixels(5 * 16, 0xEE);  // 5 x 5 target, rows of 16 bytes
    PicshowTarget target{pixels.data(), 5, 5, 16, nullptr, nullptr};
    ASSERT_NE(p.start(&target, 24, 0, 1), 0);
    const std::vector<uint8_t> picture = Picture();
    // At (3, 3) only a 2 x 2 corner fits; row length 0 means rows follow each other.
    EXPECT_EQ(p.show(&target, 3, 3, picture.data(), 4, 3, 0), 2);
    EXPECT_NE(p.end(&target), 0);
    EXPECT_EQ(pixels[3 * 16 + 3 * 3 + 0], 0);
    EXPECT_EQ(pixels[4 * 16 + 4 * 3 + 0], 1);
    EXPECT_EQ(pixels[4 * 16 + 4 * 3 + 1], 1);
    EXPECT_EQ(pixels[3 * 16 + 15], 0xEE) << "the padding of a row stays";
    EXPECT_EQ(pixels[2 * 16 + 3 * 3], 0xEE) << "nothing above the destination";
    // A part of a larger picture: its first pixel and the larger row length.
    EXPECT_EQ(p.show(&target, -1, 0, picture.data() + 1 * 12 + 1 * 3, 3, 2, 12), 2);
    EXPECT_EQ(pixels[0], 2);  // picture (2, 1) lands at (0, 0): (1, 1) was clipped off the left
    EXPECT_EQ(pixels[1], 1);
}

TEST(Picshow, HandsClippedRowsToACallbackAndRefusesWhatItCannotDraw) {
    Picshow p;
    struct Row {
        int x, y, count;
        uint8_t first;
    };
    std::vector<Row> rows;
    PicshowTarget target{nullptr, 3, 2, 0,
                         [](void* context, int32_t x, int32_t y, const uint8_t* rgb, int32_t count) {
                             static_cast<std::vector<Row>*>(context)->push_back({x, y, count, rgb[0]});
                         },
                         &rows};
    const std::vector<uint8_t> picture = Picture();
    ASSERT_NE(p.start(&target, 24, 0, 1), 0);
    EXPECT_EQ(p.show(&target, 1, -1, picture.data(), 4, 3, 0), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].x, 1);
    EXPECT_EQ(rows[0].y, 0);
    EXPECT_EQ(rows[0].count, 2);
    EXPECT_EQ(rows[1].y, 1);

    EXPECT_EQ(p.start(&target, 8, 0, 1), 0) << "only 24-bit pictures";
    std::vector<uint8_t> small(10);
    PicshowTarget narrow{small.data(), 5, 1, 10, nullptr, nullptr};  // stride below 3 x width
    EXPECT_EQ(p.start(&narrow, 24, 0, 1), 0);
    EXPECT_EQ(p.show(&narrow, 0, 0, picture.data(), 4, 3, 0), 0);
    EXPECT_EQ(p.show(&target, 0, 0, picture.data(), 4, 3, 6), 0) << "a row length shorter than its pixels";
}

}  // namespace
