#include "analysis/marks/finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "test_scans.h"

namespace tqx::analysis {
namespace {

using analysis::FindRegistrationMarks;
using analysis::FoundMarks;
using analysis::MarkSearch;
using testing::FinderScan;
using testing::Layout;
using testing::ScanCase;

#ifdef TQX_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

MarkSearch SearchOf(const FinderScan& scan, Layout layout) {
    MarkSearch search;
    search.image = scan.View();
    testing::SetColumns(layout, search);
    return search;
}

int Error(const FoundMarks& found, const synth::SynthScan& truth) {
    return std::max({std::abs(found.UL.x - truth.UL.x), std::abs(found.UL.y - truth.UL.y),
                     std::abs(found.UR.x - truth.UR.x), std::abs(found.UR.y - truth.UR.y),
                     std::abs(found.BR.x - truth.BR.x), std::abs(found.BR.y - truth.BR.y)});
}

// A representative spread of the range rather than every combination: each
// layout and medium at both depths, pitches from 16 to 120 pixels (150 to
// 1200 dpi for the targets in use), tilts to 5 degrees either way, heavy
// noise, blur, dust, and patches with and without paper between them.
TEST(MarkFinder, FindsTheMarksWithinAPixelAndAHalfOverTheRange) {
    const std::vector<ScanCase> cases = {
        {},
        {.eightBit = true, .width = 500, .height = 334, .angle = 2.0, .noise = 300.0},
        {.layout = Layout::Kodak, .width = 3000, .height = 2000, .angle = -5.0, .dust = 150},
        {.layout = Layout::Standard,
         .eightBit = true,
         .width = 1200,
         .height = 800,
         .angle = 5.0,
         .noise = 1500.0,
         .blur = 1.0,
         .dust = 60},
        {.film = true, .angle = -3.0, .noise = 800.0, .blur = 1.0},
        {.film = true, .eightBit = true, .width = 900, .height = 600, .angle = 4.5, .blur = 1.5, .patchFill = 1.0},
        {.layout = Layout::Kodak,
         .film = true,
         .width = 2000,
         .height = 1334,
         .angle = -1.0,
         .blur = 2.0,
         .dust = 100,
         .patchFill = 1.0},
        {.layout = Layout::Standard, .film = true, .eightBit = true, .angle = 0.0, .noise = 1500.0},
        {.width = 3600, .height = 2400, .angle = -2.0, .noise = 400.0},
    };
    int worst = 0;
    for (const ScanCase& c : cases) {
        if (kSanitized && c.width > 1000) continue;  // the small scans suffice to watch memory
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << " at " << c.angle << " degrees, layout " << int(c.layout)
                     << (c.film ? ", film" : "") << (c.eightBit ? ", 8 bits" : ""));
        synth::SynthScan truth;
        const FinderScan scan = testing::RenderCase(c, truth);
        ASSERT_GT(truth.width, 0) << "the synthetic scanner refused the case";
        FoundMarks found;
        ASSERT_EQ(FindRegistrationMarks(SearchOf(scan, c.layout), found), 1) << "refusal " << found.refusal;
        EXPECT_EQ(found.refusal, analysis::kMarksFound);
        EXPECT_GE(found.confidence, analysis::kMinimumMarkConfidence);
        EXPECT_LE(Error(found, truth), 1);
        EXPECT_NEAR(found.pitch, truth.pitch, 0.05);
        EXPECT_NEAR(found.angleDegrees, c.angle, 0.05);
        worst = std::max(worst, Error(found, truth));
    }
    std::printf("largest mark error: %d px\n", worst);
}

// A chart that has patches where the file lists none (a full chart read
// with a 19-column file) still has its marks where they are.
TEST(MarkFinder, AChartWithMorePatchesThanTheFileListsKeepsItsMarks) {
    synth::SynthScan truth;
    const FinderScan scan = testing::RenderCase({.width = 900, .height = 600, .angle = -1.5}, truth);
    for (Layout file : {Layout::Standard, Layout::Kodak}) {
        FoundMarks found;
        ASSERT_EQ(FindRegistrationMarks(SearchOf(scan, file), found), 1);
        EXPECT_LE(Error(found, truth), 1);
    }
}

FinderScan Turned(FinderScan scan) {
    std::reverse(scan.wide.begin(), scan.wide.end());  // also swaps R and B, which changes nothing here
    return scan;
}

FinderScan Mirrored(FinderScan scan) {
    for (int y = 0; y < scan.height; ++y) {
        uint16_t* row = &scan.wide[static_cast<size_t>(y) * scan.width * 3];
        for (int x = 0; x < scan.width / 2; ++x)
            std::swap_ranges(row + x * 3, row + x * 3 + 3, row + (scan.width - 1 - x) * 3);
    }
    return scan;
}

FinderScan BlankBed() {
    FinderScan bed;
    bed.width = 900;
    bed.height = 600;
    bed.wide.resize(static_cast<size_t>(bed.width) * bed.height * 3);
    uint32_t s = 3;
    for (uint16_t& v : bed.wide) v = static_cast<uint16_t>(33000 + ((s = s * 1103515245u + 12345u) >> 16) % 400);
    return bed;
}

// Smooth light, and discs of every size and colour over it: edges in all
// directions, flat areas, no lattice.
FinderScan PhotoLike() {
    FinderScan photo = BlankBed();
    uint32_t s = 11;
    const auto random = [&] { return ((s = s * 1103515245u + 12345u) >> 8) / 16777216.0; };
    struct Disc {
        double x, y, r;
        uint16_t rgb[3];
    };
    std::vector<Disc> discs(70);
    for (Disc& d : discs) {
        d = {random() * photo.width, random() * photo.height, 10.0 + random() * 130.0, {}};
        for (uint16_t& c : d.rgb) c = static_cast<uint16_t>(3000 + random() * 60000);
    }
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            uint16_t* p = &photo.wide[(static_cast<size_t>(y) * photo.width + x) * 3];
            p[0] = static_cast<uint16_t>(20000 + 30 * x);
            p[2] = static_cast<uint16_t>(45000 - 40 * y);
        }
    }
    for (const Disc& d : discs) {
        for (int y = std::max(0, int(d.y - d.r)); y < std::min(photo.height, int(d.y + d.r) + 1); ++y) {
            for (int x = std::max(0, int(d.x - d.r)); x < std::min(photo.width, int(d.x + d.r) + 1); ++x) {
                if (std::hypot(x - d.x, y - d.y) < d.r)
                    std::copy(d.rgb, d.rgb + 3, &photo.wide[(static_cast<size_t>(y) * photo.width + x) * 3]);
            }
        }
    }
    return photo;
}

void ExpectRefused(const FinderScan& scan, Layout layout, int32_t refusal) {
    FoundMarks found;
    found.UL = {7, 7};
    EXPECT_EQ(FindRegistrationMarks(SearchOf(scan, layout), found), 0);
    if (refusal != 0) {
        EXPECT_EQ(found.refusal, refusal);
    }
    EXPECT_NE(found.refusal, analysis::kMarksFound);
    EXPECT_LT(found.confidence, analysis::kMinimumMarkConfidence);
    EXPECT_EQ(found.UL.x, 0);
    EXPECT_EQ(found.BR.y, 0);
}

TEST(MarkFinder, RefusesWhatIsNoTargetOfTheLayout) {
    ExpectRefused(BlankBed(), Layout::Full, analysis::kNoPatchGrid);
    ExpectRefused(PhotoLike(), Layout::Full, 0);
    synth::SynthScan truth;
    // Columns 20-22 of rows A-H hold no patches on a Kodak chart, and none
    // of any row on a 19-column one.
    ExpectRefused(testing::RenderCase({.layout = Layout::Kodak, .width = 900, .height = 600}, truth), Layout::Full,
                  analysis::kLayoutMismatch);
    ExpectRefused(testing::RenderCase({.layout = Layout::Standard, .film = true, .width = 900, .height = 600}, truth),
                  Layout::Kodak, analysis::kLayoutMismatch);
    // Turned half round or scanned from the back, the gray scale is above
    // the grid or runs darkest first.
    const FinderScan upright = testing::RenderCase({.width = 900, .height = 600, .angle = 1.0}, truth);
    ExpectRefused(Turned(upright), Layout::Full, analysis::kNoGrayScale);
    ExpectRefused(Mirrored(upright), Layout::Full, analysis::kNoGrayScale);
}

// Two targets side by side on one lattice: either could be the one meant,
// so the finder names no marks rather than choosing one by chance.
TEST(MarkFinder, RefusesTwoTargetsThatBothFit) {
    synth::SynthScan truth;
    const FinderScan target = testing::RenderCase({.width = 900, .height = 600}, truth);
    const double pitch = (truth.UR.x - truth.UL.x) / 23.0;
    const int apart = static_cast<int>(std::lround(std::ceil(target.width / pitch) * pitch));
    FinderScan pair = target;
    pair.width = apart + target.width;
    pair.wide.assign(static_cast<size_t>(pair.width) * pair.height * 3, 0);
    for (int y = 0; y < target.height; ++y) {
        for (int left : {0, apart}) {
            std::copy_n(&target.wide[static_cast<size_t>(y) * target.width * 3], target.width * 3,
                        &pair.wide[(static_cast<size_t>(y) * pair.width + left) * 3]);
        }
    }
    ExpectRefused(pair, Layout::Full, analysis::kLayoutMismatch);
}

// The target on a large bed: the frame confines the search, and the marks
// come back in pixels of the whole scan.
TEST(MarkFinder, SearchesTheFrameAndAnswersInScanPixels) {
    synth::SynthScan truth;
    const FinderScan target = testing::RenderCase({.width = 900, .height = 600, .angle = 2.0}, truth);
    FinderScan bed = BlankBed();
    bed.width = 1600;
    bed.height = 1200;
    bed.wide.assign(static_cast<size_t>(bed.width) * bed.height * 3, 9000);
    constexpr int kLeft = 500, kTop = 400;
    for (int y = 0; y < target.height; ++y) {
        std::copy_n(&target.wide[static_cast<size_t>(y) * target.width * 3], target.width * 3,
                    &bed.wide[(static_cast<size_t>(y + kTop) * bed.width + kLeft) * 3]);
    }
    MarkSearch search = SearchOf(bed, Layout::Full);
    search.frame = {kTop, kLeft, kTop + target.height - 1, kLeft + target.width - 1};
    FoundMarks found;
    ASSERT_EQ(FindRegistrationMarks(search, found), 1) << found.refusal;
    EXPECT_NEAR(found.UL.x, truth.UL.x + kLeft, 1);
    EXPECT_NEAR(found.UL.y, truth.UL.y + kTop, 1);
    EXPECT_NEAR(found.BR.x, truth.BR.x + kLeft, 1);
    EXPECT_NEAR(found.BR.y, truth.BR.y + kTop, 1);

    // A frame over half of the target leaves out the gray scale and half the grid.
    search.frame.bottom = kTop + target.height / 2;
    EXPECT_EQ(FindRegistrationMarks(search, found), 0);
}

TEST(MarkFinder, RefusesInputThatDescribesNoScan) {
    synth::SynthScan truth;
    const FinderScan scan = testing::RenderCase({.width = 600, .height = 400}, truth);
    const auto refusal = [&](auto change) {
        MarkSearch search = SearchOf(scan, Layout::Full);
        change(search);
        FoundMarks found;
        EXPECT_EQ(FindRegistrationMarks(search, found), 0);
        return found.refusal;
    };
    EXPECT_EQ(refusal([](MarkSearch& s) { s.image.pixels = nullptr; }), analysis::kUnusableImage);
    EXPECT_EQ(refusal([](MarkSearch& s) { s.image.bitsPerSample = 17; }), analysis::kUnusableImage);
    EXPECT_EQ(refusal([](MarkSearch& s) { s.image.stride = s.image.width * 3 - 1; }), analysis::kUnusableImage);
    EXPECT_EQ(refusal([](MarkSearch& s) { s.frame = {10, 10, 500, 700}; }), analysis::kUnusableImage);
    EXPECT_EQ(refusal([](MarkSearch& s) { s.frame = {300, 10, 100, 500}; }), analysis::kUnusableImage);
    EXPECT_EQ(refusal([](MarkSearch& s) { s.columnsInRow[4] = 23; }), analysis::kUnusableImage);
    EXPECT_EQ(refusal([](MarkSearch& s) { s.columnsInRow[0] = 0; }), analysis::kUnusableImage);
}

}  // namespace
}  // namespace tqx::analysis
