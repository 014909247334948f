/*
 * Exercises the image reader and the TIFF and PNG writers through the testing:: wrappers. The
 * tests cover round trips, choosing the format by content, refusing missing, non-regular,
 * truncated, corrupted and oversized files, TIFF orientation, alpha, planar data and palette PNGs.
 * They also cover the size ceiling taken from ImageLimits or the TQX_MAX_IMAGE_MB variable. The
 * fixture gives each test a fresh folder and deletes it afterwards. Some tests write files with
 * libtiff or libpng directly, to get layouts the project's own writers do not produce.
 */
#include "engine/planes/image_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "image_file_calls.h"
#include "planes/image_file_formats.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

namespace fs = std::filesystem;

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs that overlap from sharing one folder.
        dir_ = fs::temp_directory_path() / ("tqx_image_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // remove_all deletes whatever a test left in the folder, including the FIFO and the cut
    // copies.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    fs::path dir_;
};

// A gradient that puts distinct values in every sample, high bytes included.
RasterImage Gradient(int32_t width, int32_t height, int bits, int channels) {
    RasterImage image;
    image.width = width;
    image.height = height;
    image.bitsPerSample = bits;
    image.channels = channels;
    // The buffer is sized as RowBytes times height, which is the size the corrupted-file test
    // expects of any successful read.
    image.pixels.resize(image.RowBytes() * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width * channels; ++x) {
            // The prime multipliers make neighbouring samples and rows differ and fill the high
            // byte once cast to 16 bits; for example x = 1, y = 0 gives 7919 + 13 = 7932.
            const uint32_t value = static_cast<uint32_t>(x * 7919 + y * 104729 + 13);
            if (bits == 8) {
                image.Row(y)[x] = static_cast<uint8_t>(value);
            } else {
                const auto word = static_cast<uint16_t>(value);
                // memcpy stores the word in host byte order, and reads must give back the same
                // bytes for ExpectSame to pass.
                std::memcpy(image.Row(y) + 2 * x, &word, 2);
            }
        }
    }
    return image;
}

void ExpectSame(const RasterImage& a, const RasterImage& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bitsPerSample, b.bitsPerSample);
    EXPECT_EQ(a.channels, b.channels);
    // Comparing whole buffers checks row layout and byte order as well as the sample values.
    EXPECT_TRUE(a.pixels == b.pixels);
}

// resize_file truncates the file to its first keep bytes.
void CutFile(const fs::path& path, uintmax_t keep) { fs::resize_file(path, keep); }

struct Format {
    const char* name;
    bool (*write)(const fs::path&, const RasterImage&, std::string&);
};
// Each entry pairs a file name with its writer, so one loop runs every check against both formats.
const Format kFormats[] = {{"scan.tif", testing::WriteTiffFile}, {"scan.png", testing::WritePngFile}};

// Two depths times two channel counts give four images per format, and each must read back byte
// for byte.
TEST_F(ImageFileTest, EightAndSixteenBitGreyAndRgbRoundTripInBothFormats) {
    for (const Format& format : kFormats) {
        for (int bits : {8, 16}) {
            for (int channels : {1, 3}) {
                SCOPED_TRACE(std::string(format.name) + " bits " + std::to_string(bits) + " channels " +
                             std::to_string(channels));
                const RasterImage original = Gradient(37, 23, bits, channels);
                std::string error;
                ASSERT_TRUE(format.write(Path(format.name), original, error)) << error;
                RasterImage read;
                ASSERT_TRUE(testing::ReadImageInto(Path(format.name), read, error)) << error;
                ExpectSame(original, read);
            }
        }
    }
}

// A PNG under a .tif name still reads correctly, so the reader goes by the file's bytes rather
// than its extension.
TEST_F(ImageFileTest, FormatIsChosenByContentNotByName) {
    const RasterImage original = Gradient(5, 4, 16, 3);
    std::string error;
    ASSERT_TRUE(testing::WritePngFile(Path("really_png.tif"), original, error)) << error;
    RasterImage read;
    ASSERT_TRUE(testing::ReadImageInto(Path("really_png.tif"), read, error)) << error;
    ExpectSame(original, read);
}

// The width is set to 99 before reading so the test can confirm that a failed read writes nothing
// into the image. The three cases are an absent file, a zero-length file and a text file.
TEST_F(ImageFileTest, MissingEmptyAndForeignFilesFailWithAReason) {
    std::ofstream(Path("empty.tif")).close();
    std::ofstream(Path("text.png")) << "IT8.7/2 is not an image";
    for (const char* name : {"absent.tif", "empty.tif", "text.png"}) {
        RasterImage read;
        read.width = 99;
        std::string error;
        EXPECT_FALSE(testing::ReadImageInto(Path(name), read, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(read.width, 99) << "a failed read leaves the image alone";
    }
}

// A FIFO with no writer would block an open or a read, and reads of /dev/zero never end. Both must
// be refused at once with the "not a regular file" message.
TEST_F(ImageFileTest, AFifoOrADeviceIsRefusedWithoutWaitingForIt) {
    ASSERT_EQ(::mkfifo(Path("scan.tif").c_str(), 0600), 0);
    for (const fs::path& file : {Path("scan.tif"), fs::path("/dev/zero")}) {
        RasterImage read;
        std::string error;
        EXPECT_FALSE(testing::ReadImageInto(file, read, error)) << file;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

// Cuts at 8, 20 and 60 bytes fall in the headers, while half the size and one byte short fall in
// the data. Every cut copy must fail with a non-empty error.
TEST_F(ImageFileTest, TruncatedFilesFailCleanlyAtEveryLength) {
    const RasterImage original = Gradient(40, 30, 16, 3);
    for (const Format& format : kFormats) {
        std::string error;
        ASSERT_TRUE(format.write(Path(format.name), original, error)) << error;
        const uintmax_t size = fs::file_size(Path(format.name));
        for (uintmax_t keep : {uintmax_t{8}, uintmax_t{20}, uintmax_t{60}, size / 2, size - 1}) {
            fs::path cut = Path(std::string("cut_") + format.name);
            fs::copy_file(Path(format.name), cut, fs::copy_options::overwrite_existing);
            CutFile(cut, keep);
            RasterImage read;
            EXPECT_FALSE(testing::ReadImageInto(cut, read, error)) << format.name << " cut to " << keep;
            EXPECT_FALSE(error.empty());
        }
    }
}

// Each seventh byte from offset 8 up to 399 is flipped with XOR 0xA5, one at a time. A read may
// fail, but one that succeeds must return a buffer that matches its declared size.
TEST_F(ImageFileTest, CorruptedBytesNeverCrashTheReaders) {
    const RasterImage original = Gradient(16, 12, 8, 3);
    for (const Format& format : kFormats) {
        std::string error;
        ASSERT_TRUE(format.write(Path(format.name), original, error)) << error;
        std::ifstream in(Path(format.name), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = 8; at < bytes.size() && at < 400; at += 7) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
            std::ofstream(Path("damaged"), std::ios::binary) << damaged;
            RasterImage read;
            if (testing::ReadImageInto(Path("damaged"), read, error)) {
                EXPECT_EQ(read.pixels.size(), read.RowBytes() * static_cast<size_t>(read.height));
            }
        }
    }
}

// A 16-bit RGB TIFF whose header declares width x height but whose data
// holds only the first row.
void WriteTiffOfFirstRowOnly(const fs::path& path, uint32_t width, uint32_t height) {
    // One row per strip lets the file hold a single scanline while the header claims height rows.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1u);
    // Six bytes per pixel: three 16-bit samples.
    std::vector<uint8_t> row(width * 6u, 0);
    TIFFWriteScanline(tiff, row.data(), 0, 0);
    TIFFClose(tiff);
}

// A PNG whose header declares width x height but whose data stops after
// `rows` rows of zeros.
void WritePngOfFirstRowsOnly(const fs::path& path, uint32_t width, uint32_t height, int bits, int colourType,
                             int rows) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bits, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Six bytes per pixel covers the widest case written here, 16-bit RGB; the 8-bit grey rows use
    // only the first width bytes.
    std::vector<uint8_t> row(width * 6u, 0);
    for (int y = 0; y < rows; ++y) png_write_row(png, row.data());
    // png_write_end is never called, so the data stops after the given rows and the file has no
    // end chunk.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The sizes are refused from the header alone, with "too large" in the error. For the PNG, 46000 ×
// 46000 × 3 = 6,348,000,000 bytes, which is the 6054 MB checked further down.
TEST_F(ImageFileTest, HugeClaimedSizeIsRefusedBeforeAllocating) {
    WriteTiffOfFirstRowOnly(Path("huge.tif"), 70000, 70000);
    // A decompression bomb: 2 GB of grey (6 GB of planes) from a few kilobytes.
    WritePngOfFirstRowsOnly(Path("bomb.png"), 46000, 46000, 8, PNG_COLOR_TYPE_GRAY, 300);
    for (const char* name : {"huge.tif", "bomb.png"}) {
        RasterImage read;
        std::string error;
        EXPECT_FALSE(testing::ReadImageInto(Path(name), read, error));
        EXPECT_NE(error.find("too large"), std::string::npos) << name << ": " << error;
    }
}

// Files from other programs: alpha is dropped, planar TIFFs are interleaved.
TEST_F(ImageFileTest, RgbaAndPlanarTiffAreReadAsRgb) {
    // The second pixel has alpha 0; its colour must still come through unchanged, with the alpha
    // sample dropped.
    const uint8_t rgba[2 * 4] = {10, 20, 30, 255, 40, 50, 60, 0};
    TIFF* tiff = TIFFOpen(Path("rgba.tif").c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    // EXTRASAMPLES marks the fourth sample as unassociated alpha rather than a colour channel.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFWriteScanline(tiff, const_cast<uint8_t*>(rgba), 0, 0);
    TIFFClose(tiff);

    // Each plane holds one channel for both pixels, and it is written as sample plane 0, 1 or 2 of
    // row 0.
    const uint8_t planes[3][2] = {{10, 40}, {20, 50}, {30, 60}};
    tiff = TIFFOpen(Path("planar.tif").c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
    for (uint16_t plane = 0; plane < 3; ++plane) {
        TIFFWriteScanline(tiff, const_cast<uint8_t*>(planes[plane]), 0, plane);
    }
    TIFFClose(tiff);

    for (const char* name : {"rgba.tif", "planar.tif"}) {
        RasterImage read;
        std::string error;
        ASSERT_TRUE(testing::ReadImageInto(Path(name), read, error)) << name << ": " << error;
        EXPECT_EQ(read.channels, 3);
        // Both files must produce the same interleaved RGB bytes.
        EXPECT_EQ(read.pixels, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60})) << name;
    }
}

// A grey 3 x 2 picture stored in each of the eight orientations reads back
// upright: its stored rows and columns are whatever the corner tag says.
TEST_F(ImageFileTest, TiffOrientationIsHonoured) {
    // Upright: a b c / d e f.
    const std::vector<uint8_t> upright = {'a', 'b', 'c', 'd', 'e', 'f'};
    // Each case holds the stored form of the upright picture for one orientation tag. The four
    // tags that swap sides store it as 2 × 3, so reading it upright means transposing it back to 3
    // × 2.
    struct Stored {
        int orientation;
        uint32_t width, height;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {ORIENTATION_TOPLEFT, 3, 2, {'a', 'b', 'c', 'd', 'e', 'f'}},
        {ORIENTATION_TOPRIGHT, 3, 2, {'c', 'b', 'a', 'f', 'e', 'd'}},
        {ORIENTATION_BOTRIGHT, 3, 2, {'f', 'e', 'd', 'c', 'b', 'a'}},
        {ORIENTATION_BOTLEFT, 3, 2, {'d', 'e', 'f', 'a', 'b', 'c'}},
        {ORIENTATION_LEFTTOP, 2, 3, {'a', 'd', 'b', 'e', 'c', 'f'}},
        {ORIENTATION_RIGHTTOP, 2, 3, {'c', 'f', 'b', 'e', 'a', 'd'}},
        {ORIENTATION_RIGHTBOT, 2, 3, {'f', 'c', 'e', 'b', 'd', 'a'}},
        {ORIENTATION_LEFTBOT, 2, 3, {'d', 'a', 'e', 'b', 'f', 'c'}},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.orientation);
        TIFF* tiff = TIFFOpen(Path("turned.tif").c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, c.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, c.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, c.orientation);
        for (uint32_t y = 0; y < c.height; ++y)
            TIFFWriteScanline(tiff, const_cast<uint8_t*>(c.pixels.data() + y * c.width), y, 0);
        TIFFClose(tiff);
        RasterImage read;
        std::string error;
        ASSERT_TRUE(testing::ReadImageInto(Path("turned.tif"), read, error)) << error;
        EXPECT_EQ(read.width, 3);
        EXPECT_EQ(read.height, 2);
        EXPECT_EQ(read.pixels, upright);
    }
}

TEST_F(ImageFileTest, PalettePngIsExpandedToRgb) {
    std::FILE* file = std::fopen(Path("palette.png").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{1, 2, 3}, {200, 100, 50}};
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    // Index 1 comes first, so the expanded row starts with the second palette colour.
    png_byte row[2] = {1, 0};
    png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);

    RasterImage read;
    std::string error;
    ASSERT_TRUE(testing::ReadImageInto(Path("palette.png"), read, error)) << error;
    EXPECT_EQ(read.pixels, (std::vector<uint8_t>{200, 100, 50, 1, 2, 3}));
}

// Three inputs must make both writers return false: a 12-bit depth, a 10-byte buffer for a 4 × 4
// RGB image, and a target inside a folder that does not exist.
TEST_F(ImageFileTest, WritersRefuseImagesTheyCannotStore) {
    RasterImage odd = Gradient(4, 4, 8, 3);
    odd.bitsPerSample = 12;
    RasterImage shortBuffer = Gradient(4, 4, 8, 3);
    shortBuffer.pixels.resize(10);
    for (const Format& format : kFormats) {
        std::string error;
        EXPECT_FALSE(format.write(Path(format.name), odd, error));
        EXPECT_FALSE(format.write(Path(format.name), shortBuffer, error));
        EXPECT_FALSE(format.write(dir_ / "no_such_folder" / format.name, Gradient(2, 2, 8, 1), error));
    }
}

// The ceiling counts the RGB raw plane a file becomes: grey is spread to
// three samples, 16 bits take two bytes each.
TEST(ImageLimitsTest, CeilingHoldsAFullBedAt1200DpiAndRefusesMoreWithTheMessage) {
    using image_file::CheckDeclaredSize;
    std::string error;
    // At 16 bits and with three samples, 10200 × 14040 pixels come to 859,248,000 bytes, which is
    // within the default ceiling.
    EXPECT_TRUE(CheckDeclaredSize(10200, 14040, 16, ImageLimits{}, error)) << error;
    EXPECT_FALSE(CheckDeclaredSize(46000, 46000, 8, ImageLimits{}, error));
    // The error must begin with the first 20 characters of the kImageTooLarge text, so that text
    // comes from the string table.
    EXPECT_EQ(error.rfind(std::string(base::StringText(base::msg::kImageTooLarge)).substr(0, 20), 0), 0u) << error;
    EXPECT_NE(error.find("46000 x 46000 pixels need 6054 MB"), std::string::npos) << error;
    // A side of 2^32 is refused even when the ceiling is 2^62 bytes.
    EXPECT_FALSE(CheckDeclaredSize(uint64_t{1} << 32, 1, 8, ImageLimits{uint64_t{1} << 62}, error))
        << "a side beyond the reader's range is refused whatever the ceiling";
    // 1000 × 1000 × 3 = 3,000,000 bytes equals the ceiling and passes, so the limit is inclusive.
    // At 16 bits the size doubles to 6,000,000 bytes and fails. A side of 0 fails too.
    EXPECT_TRUE(CheckDeclaredSize(1000, 1000, 8, ImageLimits{3000000}, error));
    EXPECT_FALSE(CheckDeclaredSize(1000, 1000, 16, ImageLimits{3000000}, error));
    EXPECT_FALSE(CheckDeclaredSize(0, 5, 8, ImageLimits{}, error));
}

TEST_F(ImageFileTest, TheCeilingComesFromTheEnvironmentOrTheCaller) {
    std::string error;
    ASSERT_TRUE(testing::WritePngFile(Path("grey.png"), Gradient(700, 600, 8, 1), error)) << error;
    RasterImage read;
    // The 700 × 600 grey image needs 700 × 600 × 3 = 1,260,000 bytes as RGB, which is more than a
    // 1 MB setting allows.
    ASSERT_EQ(setenv("TQX_MAX_IMAGE_MB", "1", 1), 0);
    EXPECT_FALSE(testing::ReadImageInto(Path("grey.png"), read, error));
    EXPECT_NE(error.find("more than the 1 MB allowed"), std::string::npos) << error;
    ASSERT_EQ(setenv("TQX_MAX_IMAGE_MB", "many", 1), 0);
    EXPECT_TRUE(testing::ReadImageInto(Path("grey.png"), read, error)) << "a malformed setting keeps the default";
    unsetenv("TQX_MAX_IMAGE_MB");
    // Once the variable is unset, the caller's limit applies: one byte under 1,260,000 fails and
    // exactly 1,260,000 passes.
    EXPECT_FALSE(testing::ReadImageInto(Path("grey.png"), read, error, ImageLimits{700 * 600 * 3 - 1}));
    EXPECT_TRUE(testing::ReadImageInto(Path("grey.png"), read, error, ImageLimits{700 * 600 * 3})) << error;
}

// Reads path in a child process and returns the child's peak resident size
// in megabytes, or -1 when the read succeeded.
long PeakMegabytesOfFailedRead(const fs::path& path, std::string& error) {
    int pipeFds[2];
    // -2 marks a failed pipe; the caller's EXPECT_GE(peak, 0) then fails.
    if (pipe(pipeFds) != 0) return -2;
    const pid_t child = fork();
    // Reading in a child process measures that read's peak memory apart from everything the test
    // process has already used.
    if (child == 0) {
        close(pipeFds[0]);
        RasterImage read;
        std::string reason;
        const bool ok = testing::ReadImageInto(path, read, reason);
        [[maybe_unused]] ssize_t ignored = write(pipeFds[1], reason.data(), reason.size());
        // _exit ends the copied process without running the test framework's exit handlers.
        _exit(ok ? 0 : 1);
    }
    close(pipeFds[1]);
    char text[512];
    // Only one read of up to 512 bytes is made, so a longer reason arrives cut short.
    const ssize_t got = read(pipeFds[0], text, sizeof text);
    close(pipeFds[0]);
    error.assign(text, got > 0 ? static_cast<size_t>(got) : 0);
    int status = 0;
    rusage usage{};
    // wait4 returns the child's resource usage, and on Linux ru_maxrss is in kilobytes, hence the
    // division by 1024.
    wait4(child, &status, 0, &usage);
    // A crash (no normal exit) or a successful read both give -1, which fails the caller's check.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return -1;
    return usage.ru_maxrss / 1024;
}

// A header that declares 600 MB of planes in front of a few kilobytes of data.
TEST_F(ImageFileTest, ASmallFileDeclaringAHugeImageFailsWithoutItsMemory) {
    // The header declares 10000 × 10000 × 3 × 2 = 600,000,000 bytes. A peak under 300 MB together
    // with a "cut short" error means the reader notices the missing data before it holds the whole
    // image.
    WriteTiffOfFirstRowOnly(Path("header.tif"), 10000, 10000);
    WritePngOfFirstRowsOnly(Path("header.png"), 10000, 10000, 16, PNG_COLOR_TYPE_RGB, 500);  // some data, no end
    for (const char* name : {"header.tif", "header.png"}) {
        std::string error;
        const long peak = PeakMegabytesOfFailedRead(Path(name), error);
        EXPECT_GE(peak, 0) << name << " must fail";
        EXPECT_LT(peak, 300) << name << ": " << error;
        EXPECT_NE(error.find("cut short"), std::string::npos) << name << ": " << error;
    }
}

}  // namespace
}  // namespace tqx::engine
