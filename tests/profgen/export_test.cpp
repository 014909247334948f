/*
 * Exercises the profile library through two routes. Some tests call the loaded entry point
 * (`library_.create`) on synthetic targets and read the written file back at fixed byte offsets.
 * Others run `profgen::ComputeProfile` on a `ProfileBuilder` and inspect its tables in memory.
 * `Create` wraps the entry point with the fall-back model and can pass a patch count other than
 * the target's own. Each test works in its own temporary directory, named from the process id and
 * the test name, which is cleared before and after the test.
 */
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exported_symbols.h"
#include "profgen_library.h"
#include "profile_builder.h"
#include "synthetic_scanner.h"

namespace {

namespace fs = std::filesystem;

// Every successful write is expected to be exactly this long, whatever the options, model or film.
// The offsets below follow the tag layout: rTRC starts at 548 and its 12-byte header puts the
// entries at 560.
constexpr size_t kProfileSize = 243906;
constexpr size_t kRedCurveOffset = 560;     // rTRC entries
// The A2B0 tag starts at 2120 and its `mft2` header takes 52 bytes, so the three 256-entry input
// tables begin here. Index `2 * 256 + i` reads the third table.
constexpr size_t kInputTablesOffset = 2172;  // A2B0 input tables
// 2120 + 52 + 3 × 256 × 2 = 3708 marks the start of the grid. 33³ nodes × 3 planes × 2 bytes =
// 215622, and 3708 + 215622 = 219330 is where the three 4096-entry output tables begin.
constexpr size_t kOutputTablesOffset = 219330;

class ExportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(library_.create, nullptr) << "cannot load " << TQX_PROFGEN_PATH;
        // The name includes the process id and the test name so that concurrent runs and separate
        // tests never share files. `remove_all` first clears anything left by an earlier run that
        // crashed.
        dir_ = fs::temp_directory_path() /
               ("profgen_export_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `count` defaults to the target's real patch count. Tests that check refusal pass a size that
    // does not match the arrays.
    int Create(const fs::path& path, synthetic::Target& t, const BuildOptions& o, int32_t modelId = 0x77770000,
               int32_t film = 0, std::optional<int> count = std::nullopt) {
        return library_.create(path.c_str(), t.measurements.data(), t.references.data(), count.value_or(t.count()),
                               modelId, film, "synthetic", o);
    }

    static std::vector<uint8_t> Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Entries in the file are big-endian 16-bit values, so `index` counts 2-byte steps from
    // `offset`.
    static unsigned Entry16(const std::vector<uint8_t>& file, size_t offset, int index) {
        return file[offset + 2 * index] << 8 | file[offset + 2 * index + 1];
    }

    ProfgenLibrary library_;
    fs::path dir_;
};

BuildOptions Defaults(int32_t present = 0) {
    BuildOptions o{};
    o.useDefaults = 1;
    o.presentVariant = present;
    return o;
}

// Compares the raw bytes of the measurement arrays, so any write into the array is detected. It
// uses `a`'s size for both, so both targets must have the same patch count.
bool SameMeasurements(const synthetic::Target& a, const synthetic::Target& b) {
    return std::memcmp(a.measurements.data(), b.measurements.data(), a.measurements.size() * sizeof(PatchMeasurement)) == 0;
}

TEST_F(ExportTest, LibraryExportsOnlyTheEntry) {
#ifdef TQX_SANITIZED
    GTEST_SKIP() << "the sanitizer runtime adds exports of its own";
#endif
    EXPECT_EQ(ExportedSymbols(TQX_PROFGEN_PATH), std::vector<std::string>{"VtxCreatInputProfile"});
}

TEST_F(ExportTest, WritesCompleteProfilesWithDefaults) {
    // 4 models × 2 film settings × 2 present variants gives 16 builds, and each one must produce
    // the full fixed-size file.
    for (int32_t model : {0x77770000, 0x01010000, 0x03010000, 0x07010000})
        for (int32_t film : {0, 1})
            for (int32_t present : {0, 1}) {
                SCOPED_TRACE(testing::Message() << std::hex << model << " film " << film << " present " << present);
                auto target = synthetic::MakeTarget();
                const fs::path path = dir_ / "p.icc";
                ASSERT_EQ(Create(path, target, Defaults(present), model, film), 1);
                EXPECT_EQ(fs::file_size(path), kProfileSize);
            }
}

// Every call here must return 0, create no file and leave the caller's measurement array
// untouched. Modes 3, 5 and -1 are refused, while modes 0, 1, 2 and 4 succeed in other tests.
TEST_F(ExportTest, RefusedCallsWriteNothingAndLeaveTheArrays) {
    const auto original = synthetic::MakeTarget();
    auto target = original;
    const fs::path path = dir_ / "refused.icc";
    for (int mode : {3, 5, -1}) {
        EXPECT_EQ(Create(path, target, synthetic::PlainOptions(mode)), 0) << mode;
    }
    // The count sent with the arrays is too small, zero or negative, while the arrays themselves
    // hold the full target.
    EXPECT_EQ(Create(path, target, Defaults(), 0x77770000, 0, 23), 0);
    EXPECT_EQ(Create(path, target, Defaults(), 0x77770000, 0, 0), 0);
    EXPECT_EQ(Create(path, target, Defaults(), 0x77770000, 0, -5), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(SameMeasurements(target, original));

    // A null path, null measurement array or null reference array each leads to refusal even with
    // a valid count of 288.
    EXPECT_EQ(library_.create(nullptr, target.measurements.data(), target.references.data(), 288, 0, 0, "", Defaults()), 0);
    EXPECT_EQ(library_.create(path.c_str(), nullptr, target.references.data(), 288, 0, 0, "", Defaults()), 0);
    EXPECT_EQ(library_.create(path.c_str(), target.measurements.data(), nullptr, 288, 0, 0, "", Defaults()), 0);
    EXPECT_FALSE(fs::exists(path));
}

// One non-finite value is enough for refusal: a NaN in the G of patch 3, or an infinite L in
// reference 280. Each case starts from a fresh copy so only that single value is bad.
TEST_F(ExportTest, ValuesThatAreNotNumbersAreRefused) {
    const auto original = synthetic::MakeTarget();
    const fs::path path = dir_ / "nan.icc";
    for (int field = 0; field < 2; ++field) {
        auto target = original;
        if (field == 0) target.measurements[3].G = std::nan("");
        else target.references[280].L = INFINITY;
        EXPECT_EQ(Create(path, target, Defaults()), 0);
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(ExportTest, CallsAreSilent) {
    auto target = synthetic::MakeTarget();
    // Capture has to start before the calls. The three calls cover a success, a failure on a
    // missing directory and a refused mode, and none of them may print anything.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Create(dir_ / "quiet.icc", target, Defaults());
    Create(dir_ / "absent" / "quiet.icc", target, Defaults());
    Create(dir_ / "quiet.icc", target, synthetic::PlainOptions(3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ExportTest, MissingDirectoryFailsAndCreatesNothing) {
    auto target = synthetic::MakeTarget();
    EXPECT_EQ(Create(dir_ / "absent" / "p.icc", target, Defaults()), 0);
    // A failed call must not create the missing parent directory.
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

// With `PlainOptions(4)`, the red TRC and the blue input table are identities, where entry i is i
// × 257.
TEST_F(ExportTest, PlainOptionsGiveIdentityCurvesAndRamps) {
    auto target = synthetic::MakeTarget();
    const fs::path path = dir_ / "plain.icc";
    ASSERT_EQ(Create(path, target, synthetic::PlainOptions(4)), 1);
    const auto file = Read(path);
    ASSERT_EQ(file.size(), kProfileSize);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(Entry16(file, kRedCurveOffset, i), i * 257u) << i;
        ASSERT_EQ(Entry16(file, kInputTablesOffset, 2 * 256 + i), i * 257u) << i;
    }
    for (int i = 0; i < 4096; ++i) {
        // The float cast matches the float output curves the builder keeps. The a* and b* tables
        // are plain ramps over i/4096.
        const unsigned ramp = static_cast<unsigned>(static_cast<float>(i / 4096.0) * 65535.0);
        // The L* table is first cut to whole 255ths. For example, i = 4095 gives trunc(254.94) =
        // 254, so L* never reaches 65535.
        const double byte = std::trunc(i / 4096.0 * 255.0);
        const unsigned lightness = static_cast<unsigned>(static_cast<float>(byte / 255.0) * 65535.0);
        ASSERT_EQ(Entry16(file, kOutputTablesOffset, i), lightness) << i;
        ASSERT_EQ(Entry16(file, kOutputTablesOffset, 4096 + i), ramp) << i;
        ASSERT_EQ(Entry16(file, kOutputTablesOffset, 2 * 4096 + i), ramp) << i;
    }
    // 4095/4096 × 65535 = 65519.0002, which truncates to 65519.
    EXPECT_EQ(Entry16(file, kOutputTablesOffset, 4096 + 4095), 65519u);
}

// A successful call writes the mapped RGB back into the caller's measurement array. A second call
// on that array must still succeed and must leave the reference array untouched.
TEST_F(ExportTest, SecondCallStartsFromTheMappedArray) {
    const auto original = synthetic::MakeTarget();
    auto target = original;
    const auto references = target.references;
    const fs::path main = dir_ / "main.icc", present = dir_ / "present.icc";
    ASSERT_EQ(Create(main, target, synthetic::PlainOptions(0)), 1);

    // Colour patches went once through the curves, gray patches twice.
    const auto file = Read(main);
    // Rebuilds the written red curve on the 0–255 scale and interpolates linearly between entries.
    // `j + 1` is capped at 255 so that v = 255 stays inside the table.
    auto curve = [&](double v) {
        const int j = static_cast<int>(v);
        const double lo = Entry16(file, kRedCurveOffset, j) / 65535.0 * 255.0;
        const double hi = Entry16(file, kRedCurveOffset, std::min(j + 1, 255)) / 65535.0 * 255.0;
        return lo + (v - j) * (hi - lo);
    };
    // Gray patches sit at the end of the synthetic target, so count − 5 is a gray patch and 17 is
    // a colour patch.
    const int colour = 17, gray = target.count() - 5;
    EXPECT_NEAR(target.measurements[colour].R, curve(original.measurements[colour].R), 0.02);
    // The wider tolerance allows for interpolation error compounding over the two passes through
    // the curve.
    EXPECT_NEAR(target.measurements[gray].R, curve(curve(original.measurements[gray].R)), 0.05);
    // Without this check, an identity curve would let both NEAR checks pass without proving that
    // any mapping happened.
    EXPECT_NE(target.measurements[colour].R, original.measurements[colour].R);
    for (int p = 0; p < target.count(); ++p) {
        ASSERT_EQ(target.measurements[p].X, original.measurements[p].X);
        ASSERT_EQ(target.measurements[p].Y, original.measurements[p].Y);
        ASSERT_EQ(target.measurements[p].Z, original.measurements[p].Z);
    }

    ASSERT_EQ(Create(present, target, Defaults(1)), 1);
    EXPECT_EQ(fs::file_size(present), kProfileSize);
    EXPECT_EQ(std::memcmp(references.data(), target.references.data(), references.size() * sizeof(PatchReference)), 0);
}

// Targets of 288 and 264 patches must select different stored curve sets. The first 512 bytes
// after the offset are the 256 red entries.
TEST_F(ExportTest, PatchCountSelectsTheStoredCurveSet) {
    auto large = synthetic::MakeTarget(264);
    auto small = synthetic::MakeTarget(240);
    ASSERT_EQ(Create(dir_ / "288.icc", large, synthetic::PlainOptions(2)), 1);
    ASSERT_EQ(Create(dir_ / "264.icc", small, synthetic::PlainOptions(2)), 1);
    const auto a = Read(dir_ / "288.icc"), b = Read(dir_ / "264.icc");
    EXPECT_FALSE(std::equal(a.begin() + kRedCurveOffset, a.begin() + kRedCurveOffset + 512, b.begin() + kRedCurveOffset));
}

// Degenerate targets: the call still completes with finite tables in range.
void ExpectSaneTables(const profgen::ProfileBuilder& b) {
    // Input curves and grid planes must stay within 0–255, the colorant matrix must be finite, and
    // the output curves must stay within 0–1.
    for (const auto& curve : b.inputCurves)
        for (double v : curve) ASSERT_TRUE(v >= 0.0 && v <= 255.0);
    for (double v : b.colorant) ASSERT_TRUE(std::isfinite(v));
    for (const auto& plane : b.table.planes)
        for (double v : plane) ASSERT_TRUE(v >= 0.0 && v <= 255.0);
    for (const auto& curve : b.outputCurves)
        for (float v : curve) ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
}

// All 288 patches are identical, so the fit has no spread to work with. Modes 0 and 4 must still
// finish with sane tables.
TEST_F(ExportTest, SingularTargetStillGivesAProfile) {
    synthetic::Target flat;
    flat.measurements.assign(288, PatchMeasurement{120, 120, 120, 20, 21, 18});
    flat.references.assign(288, PatchReference{20, 21, 18, 53, 0, 0});
    for (int mode : {0, 4}) {
        auto target = flat;
        profgen::ProfileBuilder b;
        b.count = 288;
        b.options = synthetic::PlainOptions(mode);
        b.options.normaliseLightness = 1;
        ASSERT_EQ(profgen::ComputeProfile(b, target.measurements.data(), target.references.data()), 1);
        ExpectSaneTables(b);
        // `ComputeProfile` rewrites the measurement array, so the flat data is restored before the
        // same options are passed through the exported entry.
        target = flat;
        EXPECT_EQ(Create(dir_ / "flat.icc", target, b.options), 1);
    }
}

TEST_F(ExportTest, BlackGrayPatchesKeepPowerCurvesFinite) {
    auto target = synthetic::MakeTarget();
    // Three gray patches get R = 0 and Y = 0. The curves must stay finite and must still rise,
    // with entry 200 above entry 100.
    for (int k = 1; k <= 3; ++k) {
        target.measurements[target.count() - k].R = 0.0;
        target.references[target.count() - k].Y = 0.0;
    }
    profgen::ProfileBuilder b;
    b.count = target.count();
    b.options = synthetic::PlainOptions(0);
    ASSERT_EQ(profgen::ComputeProfile(b, target.measurements.data(), target.references.data()), 1);
    ExpectSaneTables(b);
    EXPECT_GT(b.inputCurves[0][200], b.inputCurves[0][100]);
}

// Uses EXPECT rather than ASSERT so the builder is still returned to the caller after a failed
// computation.
profgen::ProfileBuilder Computed(synthetic::Target& target, const BuildOptions& options, int32_t modelId,
                                 int32_t film) {
    profgen::ProfileBuilder b;
    b.count = target.count();
    b.modelId = modelId;
    b.film = film;
    b.options = options;
    EXPECT_EQ(profgen::ComputeProfile(b, target.measurements.data(), target.references.data()), 1);
    return b;
}

// Mode 1 with film set must keep every input-curve value at or below 254 for each of the three
// models.
TEST_F(ExportTest, ByteTableCurvesNeverReachFullScale) {
    for (int32_t model : {0x77770000, 0x07010000, 0x02010000}) {
        auto target = synthetic::MakeTarget();
        const auto b = Computed(target, synthetic::PlainOptions(1), model, 1);
        ExpectSaneTables(b);
        for (const auto& curve : b.inputCurves)
            for (double v : curve) ASSERT_LE(v, 254.0) << std::hex << model;
    }
}

// With `toneMode` 0, each L* output value must be a whole number of 255ths and at most 254/255.
TEST_F(ExportTest, ToneTableKeepsLightnessBelowFullScale) {
    auto target = synthetic::MakeTarget();
    BuildOptions o = synthetic::PlainOptions(0);
    o.toneMode = 0;
    const auto b = Computed(target, o, 0x07010000, 0);
    for (float v : b.outputCurves[0]) {
        ASSERT_LE(v, 254 / 255.0f);
        ASSERT_EQ(std::round(v * 255.0f), v * 255.0f);
    }
}

// `MakeTarget(0)` holds only the gray patches, with no colour patches at all.
TEST_F(ExportTest, OnlyGrayPatchesStillGiveAProfile) {
    auto target = synthetic::MakeTarget(0);
    profgen::ProfileBuilder b;
    b.count = target.count();
    b.options = synthetic::PlainOptions(0);
    ASSERT_EQ(profgen::ComputeProfile(b, target.measurements.data(), target.references.data()), 1);
    ExpectSaneTables(b);
}

}  // namespace
