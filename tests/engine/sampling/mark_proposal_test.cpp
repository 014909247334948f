/*
 * Checks the registration-mark finder on synthetic scans of bundled targets. Each case renders a
 * scan with its own rotation, noise and dust, then runs ProposeMarks on it. The proposed marks
 * must lie within one pixel of the scan's true marks, with a confidence of at least 0.5. Two
 * profiles are then built through the profile-creation pipeline, one from the true marks and one
 * from the found marks. Both are scored against the same patches sampled at the true marks, so any
 * difference in accuracy comes from the marks alone. Further tests check which reason a failed
 * search reports, and the text form of marks.
 */
#include "engine/sampling/mark_proposal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "accuracy/profile_accuracy.h"
#include "engine/sampling/patch_sampling.h"
#include "engine/creation/profgen_binding.h"
#include "engine/creation/profile_creation.h"
#include "base/string_table.h"
#include "synthetic_target_scan.h"

namespace tqx::engine {
namespace {

namespace fs = std::filesystem;

// Largest absolute coordinate difference over the three marks, in pixels, so one bad mark decides
// the result; for example UL off by (1, -2) with the other two exact gives 2.
int MarkError(const RegistrationMarks& a, const RegistrationMarks& b) {
    int worst = 0;
    for (const auto& [p, q] : {std::pair{a.UL, b.UL}, {a.UR, b.UR}, {a.BR, b.BR}}) {
        worst = std::max({worst, std::abs(p.x - q.x), std::abs(p.y - q.y)});
    }
    return worst;
}

// One synthetic scan: the bundled target data file, whether it is film, the rotation in degrees,
// the noise amount and the number of dust specks, all handed to the scan options.
struct ScanCase {
    const char* file;
    bool film;
    double angle, noise;
    int dust;
};

// gtest calls this to print a parameter in failure messages, in place of a raw byte dump of the
// struct.
void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.file << " at " << c.angle << " degrees, noise " << c.noise << ", " << c.dust << " specks";
}

// The instance name is the file name up to its first dot, for example "R080311.Q60" gives
// "R080311"; every case file here has a dot, and the names stay unique and made only of letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ScanCase>& info) {
    std::string name = info.param.file;
    name.resize(name.find('.'));
    return name;
}

class MarkProposalProfiles : public ::testing::TestWithParam<ScanCase> {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of the suite out of each other's folders.
        dir_ = fs::temp_directory_path() / ("tqx_marks_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        const base::Status loaded = profgen_.LoadFile(TQX_PROFGEN_PATH);
        // An assertion in SetUp ends the test before its body runs, so no profile is built without
        // the profile generator.
        ASSERT_TRUE(loaded) << loaded.Failure().Text();
    }
    // Removes the settings file and every profile built into the folder.
    void TearDown() override { fs::remove_all(dir_); }

    // The main profile of the scan at the given marks.
    fs::path Profile(TargetImage image, const RegistrationMarks& marks, const std::string& name) {
        // The image is taken by value, so setting its marks here leaves the caller's scan as it
        // was.
        image.marks = marks;
        ProfileCreationJob job;
        job.targetDataFile = testing::BundledTarget(GetParam().file);
        // The same scanner identity and film flag go into both profiles, so only the marks differ
        // between them.
        job.scanner = {0x4B17, 0x0003, true, 16};
        job.film = GetParam().film;
        job.builder = profgen_.Builder();
        job.settingsFile = dir_ / "TQX.ini";
        const base::Result<PreparedCreation> prepared = PrepareProfileCreation(job);
        // A failed preparation is recorded as a non-fatal failure, and the empty path returned is
        // what the caller then hands to MeasureProfileAccuracy.
        if (!prepared) {
            ADD_FAILURE() << prepared.Failure().Text();
            return {};
        }
        base::NoProgress progress;
        // The name chooses the output file, so the "true.icm" and "found.icm" profiles do not
        // overwrite each other in dir_.
        const base::Result<CreatedProfiles> created =
            BuildProfiles(job, image, *prepared, {true, dir_, name, "found marks", true}, progress);
        EXPECT_TRUE(created) << created.Failure().Text();
        return created ? created->profile : fs::path();
    }

    fs::path dir_;
    ProfgenBinding profgen_;
};

// Both profiles are judged on the same patches, sampled at the true marks.
TEST_P(MarkProposalProfiles, AProfileFromFoundMarksIsAsAccurateAsFromTheTrueOnes) {
    const ScanCase& c = GetParam();
    synth::ScanOptions options = testing::ScanOptionsFor(c.film);
    options.width = 1000;
    options.height = 667;
    options.angleDegrees = c.angle;
    options.noise = c.noise;
    options.dustSpecks = c.dust;
    const std::string file = testing::BundledTarget(c.file);
    const TargetImage image = testing::ImageOfScan(testing::ScanOfTarget(file, options), c.film);
    const testing::TargetReference reference = testing::ReferenceOf(file);

    const base::Result<MarkProposal> proposal = ProposeMarks(image, reference.count, reference.kodak);
    ASSERT_TRUE(proposal) << proposal.Failure().Text();
    // Success alone is not enough: the result must also carry no message, so a proposal that comes
    // with a warning fails here.
    EXPECT_EQ(proposal.Failure(), base::Message());
    EXPECT_GE(proposal->confidence, 0.5);
    // The found marks may be at most one pixel off the true ones on either axis.
    EXPECT_LE(MarkError(proposal->marks, image.marks), 1);

    MeasurementTable device{};
    // Device values come from the true marks for both profiles; ValueOr(0) turns a sampling
    // failure into zero patches, which fails the assertion.
    ASSERT_GT(SamplePatches(image, SamplePlane::Sampling, reference.count, reference.kodak, device).ValueOr(0), 0);
    accuracy::ProfileAccuracy fromTrue, fromFound;
    ASSERT_TRUE(accuracy::MeasureProfileAccuracy(Profile(image, image.marks, "true.icm"), device.data(),
                                                 reference.values.data(), reference.count, fromTrue));
    ASSERT_TRUE(accuracy::MeasureProfileAccuracy(Profile(image, proposal->marks, "found.icm"), device.data(),
                                                 reference.values.data(), reference.count, fromFound));
    std::printf("%s: marks %s (true %s), mean dE2000 %.3f from the found marks, %.3f from the true ones\n", c.file,
                MarksText(proposal->marks).c_str(), MarksText(image.marks).c_str(), fromFound.mean, fromTrue.mean);
    // The found marks may cost at most 0.05 in mean dE2000 against the true ones.
    EXPECT_NEAR(fromFound.mean, fromTrue.mean, 0.05);
}

// Two reflective cases and one film case, with rotations on both sides of zero and one case
// without dust.
INSTANTIATE_TEST_SUITE_P(BundledTargets, MarkProposalProfiles,
                         ::testing::Values(ScanCase{"R080311.Q60", false, 1.5, 400.0, 40},
                                           ScanCase{"Q60R1_200402.Q60", false, -3.0, 48.0, 0},
                                           ScanCase{"E080311.Q60", true, 4.0, 800.0, 40}),
                         CaseName);

TEST(MarkProposal, NamesWhyNoMarksWereFound) {
    const std::string kodakFile = testing::BundledTarget("Q60R1_200402.Q60");
    synth::ScanOptions options = testing::ScanOptionsFor(false);
    options.width = 900;
    options.height = 600;
    const TargetImage kodakChart = testing::ImageOfScan(testing::ScanOfTarget(kodakFile, options), false);
    // Read with a 288-entry file, the chart lacks columns 20-22 of rows A-H.
    // The reason fills message 2105, as tqx-cli shows it.
    auto why = [](int reason) { return base::Message(base::msg::kMarksNotFound, base::StringOrEmpty(reason)); };
    // Asked for 288 entries, the finder must name the layout mismatch rather than simply fail.
    base::Result<MarkProposal> proposal = ProposeMarks(kodakChart, 288, false);
    EXPECT_FALSE(proposal);
    EXPECT_EQ(proposal.Failure(), why(base::msg::kMarksLayoutMismatch));

    TargetImage blank = kodakChart;
    // A uniform level of 200 leaves no patch edges, so the finder must report that it found no
    // patch grid.
    std::fill(blank.sampling.begin(), blank.sampling.end(), uint8_t{200});
    proposal = ProposeMarks(blank, 264, true);
    EXPECT_FALSE(proposal);
    EXPECT_EQ(proposal.Failure(), why(base::msg::kMarksNoPatchGrid));

    // With no sampling plane at all, the reason becomes an unusable scan.
    blank.sampling.clear();
    EXPECT_EQ(ProposeMarks(blank, 264, true).Failure(), why(base::msg::kMarksScanUnusable));
}

TEST(MarkProposal, WritesMarksAsTheCommandLineTakesThem) {
    // Marks are written UL, UR, BR as x,y pairs separated by commas, with negative coordinates
    // kept as they are.
    EXPECT_EQ(MarksText({{163, 122}, {1342, 130}, {1337, -4}}), "163,122,1342,130,1337,-4");
}

}  // namespace
}  // namespace tqx::engine
