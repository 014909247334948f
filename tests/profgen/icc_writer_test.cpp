#include "icc_writer.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace profgen {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kProfileSize = 243906;
// Passed explicitly to every write, so the date field is the only source of difference between two
// writes of the same content.
constexpr std::time_t kCreated = 1700000000;  // 2023-11-14 22:13:20 UTC

// Owns every table a profile needs, filled with recognisable values.
struct TestTables {
    // Channel c is scaled by 1 − 0.1c: red is the identity, green is 0.9 × i and blue is 0.8 × i.
    // The colorant array is row-major, X row, then Y row, then Z row, across R, G, B.
    double curves[3][kInputCurveEntries];
    double colorant[9] = {0.4, 0.35, -1.25, 0.2, 0.7, -0.3, 0.02, 0.1, 0.9};
    std::vector<double> planes[3];
    std::vector<float> output[3];

    TestTables() {
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < kInputCurveEntries; ++i) curves[c][i] = i * (1.0 - 0.1 * c);
            planes[c].resize(kGridNodes);
            // Each plane holds (n × (c + 1)) mod 256, so the three planes differ at almost every
            // node.
            for (int n = 0; n < kGridNodes; ++n) planes[c][n] = (n * (c + 1)) % 256;
            output[c].resize(kOutputCurveEntries);
            for (int i = 0; i < kOutputCurveEntries; ++i) output[c][i] = static_cast<float>(i) / 4096.0f;
        }
        // The L* table ends at exactly 1.0 and the a* table starts at 0.5, so those two entries
        // are easy to find in the file.
        output[0][kOutputCurveEntries - 1] = 1.0f;
        output[1][0] = 0.5f;
    }

    // The returned content only points into this object, so the `TestTables` must outlive every
    // use of it.
    ProfileContent Content(const char* description = "Test profile", int32_t film = 0) const {
        ProfileContent c;
        c.modelId = 0x07010002;
        c.film = film;
        c.description = description;
        c.colorant = colorant;
        for (int i = 0; i < 3; ++i) {
            c.inputCurves[i] = curves[i];
            c.lutPlanes[i] = planes[i].data();
            c.outputCurves[i] = output[i].data();
        }
        return c;
    }
};

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads big-endian values, which is the byte order of every field in the profile.
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
uint16_t U16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }
std::string Text(const std::vector<uint8_t>& b, std::size_t at, std::size_t n) {
    return std::string(b.begin() + at, b.begin() + at + n);
}

class IccWriter : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("icc_writer_" + std::to_string(getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // EXPECTs success and then returns whatever is on disk. `name` lets one test keep several
    // profiles side by side.
    std::vector<uint8_t> Write(const ProfileContent& content, std::time_t created = kCreated,
                               const char* name = "out.icc") {
        fs::path path = dir_ / name;
        EXPECT_EQ(WriteProfileAt(path.c_str(), content, created), 1);
        return ReadAll(path);
    }

    // A count larger than expected reveals leftover temporary files.
    std::size_t EntriesIn(const fs::path& dir) {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir_;
    TestTables tables_;
};

TEST_F(IccWriter, WritesFixedSizeWithFinalSizeField) {
    std::vector<uint8_t> b = Write(tables_.Content());
    ASSERT_EQ(b.size(), kProfileSize);
    EXPECT_EQ(U32(b, 0), kProfileSize);
    // The header's size field at 0 must equal the real file length, and the tag count at 128 is
    // 10.
    EXPECT_EQ(U32(b, 128), 10u);
}

TEST_F(IccWriter, HeaderHoldsTheFixedFields) {
    std::vector<uint8_t> b = Write(tables_.Content());
    EXPECT_EQ(Text(b, 4, 4), "VTXC");
    EXPECT_EQ(U32(b, 8), 0x02000000u);
    EXPECT_EQ(Text(b, 12, 4), "scnr");
    EXPECT_EQ(Text(b, 16, 4), "RGB ");
    EXPECT_EQ(Text(b, 20, 4), "Lab ");
    EXPECT_EQ(Text(b, 36, 4), "acsp");
    EXPECT_EQ(Text(b, 40, 4), "MSFT");
    EXPECT_EQ(U32(b, 44), 0u);
    EXPECT_EQ(Text(b, 48, 4), "VLTO");
    EXPECT_EQ(U32(b, 52), 0x07010002u);
    EXPECT_EQ(U32(b, 64), 0u);
    // Bytes 68–79 hold the D50 illuminant in s15Fixed16. Bytes 84–127 must all be zero.
    EXPECT_EQ(U32(b, 68), 0x0000F6D5u);
    EXPECT_EQ(U32(b, 72), 0x00010000u);
    EXPECT_EQ(U32(b, 76), 0x0000D32Cu);
    EXPECT_EQ(Text(b, 80, 4), "VLTO");
    for (std::size_t i = 84; i < 128; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(IccWriter, DateIsStampedInUtc) {
    std::vector<uint8_t> b = Write(tables_.Content());
    const uint16_t expected[6] = {2023, 11, 14, 22, 13, 20};
    // The date occupies bytes 24–35 as six big-endian 16-bit fields, taken in UTC.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(U16(b, 24 + 2 * i), expected[i]) << i;
}

TEST_F(IccWriter, TagTableHasFixedOffsetsAndSizesWhateverTheData) {
    struct Entry { const char* sig; uint32_t offset, size; };
    // Each tag must start 4-byte aligned. For example, desc at 252 + 126 = 378, so cprt starts at
    // 380, and 2120 + 241786 equals the file size.
    const Entry expected[10] = {{"desc", 252, 126},  {"cprt", 380, 88},   {"wtpt", 468, 20},   {"rXYZ", 488, 20},
                                {"gXYZ", 508, 20},   {"bXYZ", 528, 20},   {"rTRC", 548, 524},  {"gTRC", 1072, 524},
                                {"bTRC", 1596, 524}, {"A2B0", 2120, 241786}};
    std::vector<uint8_t> a = Write(tables_.Content("one"), kCreated, "a.icc");
    TestTables other;
    other.colorant[0] = 3.0;
    other.curves[1][7] = 100.0;
    // The second file uses a different description, colorant, green curve, film flag and date, so
    // the tag table is shown not to depend on any of them.
    std::vector<uint8_t> b = Write(other.Content("a different description", 1), kCreated + 99, "b.icc");
    for (int i = 0; i < 10; ++i) {
        std::size_t at = 132 + 12 * i;
        EXPECT_EQ(Text(a, at, 4), expected[i].sig);
        EXPECT_EQ(U32(a, at + 4), expected[i].offset);
        EXPECT_EQ(U32(a, at + 8), expected[i].size);
    }
    // Bytes 128–251 cover the tag count and all ten 12-byte table entries.
    EXPECT_TRUE(std::equal(a.begin() + 128, a.begin() + 252, b.begin() + 128));
}

TEST_F(IccWriter, SameInputDiffersOnlyInTheDate) {
    std::vector<uint8_t> a = Write(tables_.Content(), kCreated, "a.icc");
    // The later time is one day, one hour, one minute and one second on. The changes must fall
    // only within the date bytes 24–35, and at least one byte must change.
    std::vector<uint8_t> b = Write(tables_.Content(), kCreated + 3661 + 86400, "b.icc");
    ASSERT_EQ(a.size(), b.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) differing.push_back(i);
    ASSERT_FALSE(differing.empty());
    for (std::size_t i : differing) EXPECT_TRUE(i >= 24 && i < 36) << i;
}

TEST_F(IccWriter, FilmFlagSetsOnlyTheLowestAttributeBit) {
    std::vector<uint8_t> reflective = Write(tables_.Content("x", 0), kCreated, "r.icc");
    std::vector<uint8_t> film = Write(tables_.Content("x", 1), kCreated, "f.icc");
    for (std::size_t i = 0; i < film.size(); ++i) {
        // Byte 63 is the last byte of the 8-byte device attributes field at 56–63.
        if (i == 63) continue;
        ASSERT_EQ(film[i], reflective[i]) << i;
    }
    EXPECT_EQ(reflective[63], 0);
    EXPECT_EQ(film[63], 1);
}

TEST_F(IccWriter, DescriptionIsCutTo36BytesWithoutTerminator) {
    std::string longText = "Scanner profile with a description longer than thirty-six";
    std::vector<uint8_t> b = Write(tables_.Content(longText.c_str()));
    EXPECT_EQ(Text(b, 252, 4), "desc");
    // The reserved word sits at 256 and the count at 260 is always 36. Of the 57-character text,
    // only 36 bytes are kept, with no NUL byte counted.
    EXPECT_EQ(U32(b, 256), 0u);
    EXPECT_EQ(U32(b, 260), 36u);
    EXPECT_EQ(Text(b, 264, 36), longText.substr(0, 36));
    // Covers the rest of the 126-byte tag plus the 2-byte alignment gap before 380.
    for (std::size_t i = 300; i < 380; ++i) ASSERT_EQ(b[i], 0) << i;  // counts, codes, padding and the gap
}

TEST_F(IccWriter, ShortOrMissingDescriptionIsZeroPadded) {
    std::vector<uint8_t> shortDesc = Write(tables_.Content("abc"), kCreated, "s.icc");
    EXPECT_EQ(Text(shortDesc, 264, 3), "abc");
    for (std::size_t i = 267; i < 300; ++i) ASSERT_EQ(shortDesc[i], 0) << i;
    // An empty string and a null pointer must both give 36 zero bytes.
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        std::vector<uint8_t> b = Write(tables_.Content(empty), kCreated, "e.icc");
        EXPECT_EQ(U32(b, 260), 36u);
        for (std::size_t i = 264; i < 300; ++i) ASSERT_EQ(b[i], 0) << i;
    }
}

TEST_F(IccWriter, CopyrightIsAZeroTerminatedTextOfTheMaker) {
    std::vector<uint8_t> b = Write(tables_.Content());
    EXPECT_EQ(Text(b, 380, 8), std::string("text\0\0\0\0", 8));
    // The text after the 8-byte type header is NUL-terminated, and every byte after it up to 468
    // is zero.
    std::string text(reinterpret_cast<const char*>(&b[388]));
    EXPECT_LE(text.size(), 79u);
    EXPECT_NE(text.find("Veltrano"), std::string::npos);
    for (std::size_t i = 388 + text.size(); i < 468; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(IccWriter, ColorantTagsHoldMatrixColumns) {
    std::vector<uint8_t> b = Write(tables_.Content());
    EXPECT_EQ(Text(b, 468, 4), "XYZ ");
    // The white point X at 476 is D50's 0.9642.
    EXPECT_EQ(U32(b, 476), 0x0000F6D5u);
    // rXYZ: column R = M[X][R], M[Y][R], M[Z][R] = 0.4, 0.2, 0.02.
    EXPECT_EQ(U32(b, 496), 0x00006666u);
    EXPECT_EQ(U32(b, 500), 0x00003333u);
    EXPECT_EQ(U32(b, 504), 0x0000051Eu);
    // bXYZ: -1.25, -0.3, 0.9.
    EXPECT_EQ(Text(b, 528, 4), "XYZ ");
    EXPECT_EQ(U32(b, 536), 0xFFFEC000u);
    EXPECT_EQ(U32(b, 540), 0xFFFFB334u);
    // 0.9 × 65536 = 58982.4 truncates to 0xE666.
    EXPECT_EQ(U32(b, 544), 0x0000E666u);
}

TEST_F(IccWriter, CurvesAppearAsTrcAndAsLutInputTables) {
    std::vector<uint8_t> b = Write(tables_.Content());
    const std::size_t trc[3] = {548, 1072, 1596};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Text(b, trc[c], 4), "curv");
        EXPECT_EQ(U32(b, trc[c] + 8), 256u);
        // The 512 entry bytes of each TRC must equal the matching LUT input table, which sits 52
        // bytes into A2B0 at 512 bytes per channel.
        EXPECT_TRUE(std::equal(b.begin() + trc[c] + 12, b.begin() + trc[c] + 524, b.begin() + 2120 + 52 + c * 512));
    }
    EXPECT_EQ(U16(b, 548 + 12 + 2 * 255), 65535);  // red curve 255
    EXPECT_EQ(U16(b, 548 + 12 + 2 * 17), 17 * 257);
    // Green entry 255 holds 229.5, and 229.5 / 255 × 65535 = 58981.5 is truncated to 58981.
    EXPECT_EQ(U16(b, 1072 + 12 + 2 * 255), static_cast<uint16_t>(255 * 0.9 / 255 * 65535));
}

TEST_F(IccWriter, LutHeaderDeclaresThreeByThreeIdentityGrid) {
    std::vector<uint8_t> b = Write(tables_.Content());
    const std::size_t lut = 2120;
    EXPECT_EQ(Text(b, lut, 4), "mft2");
    EXPECT_EQ(U32(b, lut + 4), 0u);
    EXPECT_EQ(b[lut + 8], 3);
    EXPECT_EQ(b[lut + 9], 3);
    EXPECT_EQ(b[lut + 10], 33);
    EXPECT_EQ(b[lut + 11], 0);
    // Entries 0, 4 and 8 of the 3×3 matrix are the diagonal, so the matrix is the identity.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(U32(b, lut + 12 + 4 * i), i % 4 == 0 ? 0x00010000u : 0u) << i;
    EXPECT_EQ(U16(b, lut + 48), 256);
    EXPECT_EQ(U16(b, lut + 50), 4096);
}

TEST_F(IccWriter, GridPointsRunBlueFastestWithPlanesInterleaved) {
    std::vector<uint8_t> b = Write(tables_.Content());
    // 52 header bytes + 3 × 256 × 2 input bytes = 1588.
    const std::size_t clut = 2120 + 1588;
    // Node 1 is one blue step, 33 is one green step and 1089 = 33² is one red step. Each node
    // stores its three planes as consecutive 16-bit values, 6 bytes per node.
    for (int node : {0, 1, 33, 1089, 12345, kGridNodes - 1})
        for (int plane = 0; plane < 3; ++plane) {
            double v = tables_.planes[plane][node];
            EXPECT_EQ(U16(b, clut + 6 * node + 2 * plane), static_cast<uint16_t>(v / 255.0 * 65535.0)) << node;
        }
}

TEST_F(IccWriter, OutputTablesEncodeUnitValues) {
    std::vector<uint8_t> b = Write(tables_.Content());
    // 217210 = 1588 + 215622 grid bytes. Each output table is 4096 × 2 = 8192 bytes, so the a*
    // table starts at +8192.
    const std::size_t out = 2120 + 217210;
    EXPECT_EQ(U16(b, out + 2 * 4095), 65535);          // L* curve ends at 1.0
    EXPECT_EQ(U16(b, out + 8192), 32767);              // a* curve starts at 0.5
    EXPECT_EQ(U16(b, out + 2 * 8192 + 2 * 4095), 65519);  // b* plain ramp 4095/4096
    // Entry 2048 of the b* ramp is 0.5, which truncates to 32767.
    EXPECT_EQ(U16(b, out + 2 * 8192 + 2 * 2048), 32767);
}

TEST_F(IccWriter, LittleCmsReadsTheProfile) {
    fs::path path = dir_ / "lcms.icc";
    ASSERT_EQ(WriteProfileAt(path.c_str(), tables_.Content(), kCreated), 1);
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigInputClass);
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(profile), cmsSigLabData);
    EXPECT_EQ(cmsGetEncodedICCversion(profile), 0x02000000u);
    EXPECT_EQ(cmsGetTagCount(profile), 10);
    for (cmsTagSignature sig : {cmsSigProfileDescriptionTag, cmsSigCopyrightTag, cmsSigMediaWhitePointTag,
                                cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag,
                                cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag, cmsSigAToB0Tag})
        EXPECT_TRUE(cmsIsTag(profile, sig)) << std::hex << sig;
    auto* lut = static_cast<cmsPipeline*>(cmsReadTag(profile, cmsSigAToB0Tag));
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(cmsPipelineInputChannels(lut), 3u);
    EXPECT_EQ(cmsPipelineOutputChannels(lut), 3u);
    auto* red = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigRedColorantTag));
    ASSERT_NE(red, nullptr);
    EXPECT_NEAR(red->X, 0.4, 1e-4);
    char text[64] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    // The description must round-trip unchanged through Little CMS's own parser.
    EXPECT_STREQ(text, "Test profile");
    cmsCloseProfile(profile);
}

// Writes beyond the limit fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process. The old limit and handler are restored in reverse order.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(IccWriter, FailedWriteLeavesExistingProfileUntouchedAndNoTemporary) {
    fs::path path = dir_ / "kept.icc";
    ASSERT_EQ(WriteProfileAt(path.c_str(), tables_.Content("original"), kCreated), 1);
    std::vector<uint8_t> before = ReadAll(path);
    {
        // 100000 bytes is less than the 243906 the profile needs, so the replacement write cannot
        // finish.
        FileSizeLimit limit(100000);
        EXPECT_EQ(WriteProfileAt(path.c_str(), tables_.Content("replacement"), kCreated + 60), 0);
    }
    EXPECT_EQ(ReadAll(path), before);
    // Only the original file may remain, so no partly written temporary is left behind.
    EXPECT_EQ(EntriesIn(dir_), 1u);
}

TEST_F(IccWriter, FailedFirstWriteCreatesNoFile) {
    fs::path path = dir_ / "new.icc";
    {
        // With a limit of zero, even the first byte fails to write.
        FileSizeLimit limit(0);
        EXPECT_EQ(WriteProfileAt(path.c_str(), tables_.Content(), kCreated), 0);
    }
    EXPECT_EQ(EntriesIn(dir_), 0u);
}

TEST_F(IccWriter, SuccessfulWriteReplacesExistingFileAndKeepsItsMode) {
    fs::path path = dir_ / "replaced.icc";
    { std::ofstream(path) << "an older, shorter file"; }
    // Mode 0640 on the old file must carry over to the profile that replaces it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<uint8_t> b = Write(tables_.Content(), kCreated, "replaced.icc");
    EXPECT_EQ(b.size(), kProfileSize);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntriesIn(dir_), 1u);
}

TEST_F(IccWriter, NewProfileGetsTheModeOfAPlainCreate) {
    // A plain create uses mode 0666, and 0666 with umask 027 gives 0640: owner read and write,
    // group read.
    mode_t previous = umask(027);
    Write(tables_.Content(), kCreated, "new.icc");
    umask(previous);
    EXPECT_EQ(fs::status(dir_ / "new.icc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IccWriter, FolderInPlaceOfTheTargetIsLeftAlone) {
    fs::create_directory(dir_ / "taken.icc");
    // A directory at the target path must not be removed or replaced, and the call must leave no
    // other entry behind.
    EXPECT_EQ(WriteProfileAt((dir_ / "taken.icc").c_str(), tables_.Content(), kCreated), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.icc"));
    EXPECT_EQ(EntriesIn(dir_), 1u);
}

TEST_F(IccWriter, MissingFolderFailsAndCreatesNothing) {
    fs::path path = dir_ / "absent" / "out.icc";
    EXPECT_EQ(WriteProfileAt(path.c_str(), tables_.Content(), kCreated), 0);
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
    EXPECT_EQ(EntriesIn(dir_), 0u);
}

// A single missing LUT plane, a null path or an empty path each causes refusal before any file
// appears.
TEST_F(IccWriter, IncompleteContentOrPathIsRefused) {
    ProfileContent content = tables_.Content();
    content.lutPlanes[2] = nullptr;
    EXPECT_EQ(WriteProfileAt((dir_ / "x.icc").c_str(), content, kCreated), 0);
    EXPECT_EQ(WriteProfileAt(nullptr, tables_.Content(), kCreated), 0);
    EXPECT_EQ(WriteProfileAt("", tables_.Content(), kCreated), 0);
    EXPECT_EQ(EntriesIn(dir_), 0u);
}

}  // namespace
}  // namespace profgen
