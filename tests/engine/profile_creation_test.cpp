/*
 * Runs CreateProfile end to end with a painted target image, a fake builder, a scripted front end
 * and a recording operator. The job checks the target file, asks where to save, and samples the
 * patches. It calls the builder once for the main profile and once for the present one, then
 * records the calibration date in the settings file, runs writeTonalFiles and shows the result.
 * The fixture wires every hook of ProfileCreationJob, so each test breaks one step and checks that
 * nothing after it ran. Smaller tests cover the naming helpers and the library binding that
 * supplies the real builder.
 */
#include "engine/profile_creation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/patch_grid.h"
#include "engine/patch_tables.h"
#include "engine/profgen_binding.h"
#include "engine/reference_data.h"
#include "recording_operator.h"
#include "reference_test_files.h"
#include "shell/settings_file.h"
#include "shell/string_table.h"

namespace tqx {
namespace {

using testing::RecordingOperator;

// Every call the builder receives, as it received it.
struct BuilderCall {
    std::string path;
    // The pointers are stored as given, so tests compare table addresses across passes rather than
    // contents.
    const PatchMeasurement* measurements;
    const PatchReference* references;
    int count;
    int modelId;
    int film;
    std::string description;
    BuildOptions options;
    // The first measurement's R is read during the call, because both passes share one table and
    // the present pass refills it.
    double firstR;
};
// These are globals because the builder is a plain function pointer with no context argument.
// SetUp resets both.
std::vector<BuilderCall> g_calls;
// The presentVariant at which FakeBuilder returns 0. -1 never matches, so every call succeeds.
int g_failOnPass = -1;

int32_t FakeBuilder(const char* path, PatchMeasurement* m, const PatchReference* r, int32_t count, int32_t modelId,
                    int32_t film, const char* description, BuildOptions options) {
    g_calls.push_back({path, m, r, count, modelId, film, description, options, m[0].R});
    // A nonzero return means written; 0 makes CreateProfile report ProfileNotWritten.
    return options.presentVariant == g_failOnPass ? 0 : 1;
}

// Returns the prepared save answer and counts questions, shown results and EndProfiling calls so
// tests can check how far a run got.
class FrontEnd : public ProfileCreationFrontEnd {
public:
    SaveProfileAnswer AskSaveProfile() override {
        ++asked;
        return answer;
    }
    void ShowResult(const std::filesystem::path& profile, bool isNew) override {
        results.push_back(profile);
        lastIsNew = isNew;
    }
    void EndProfiling() override { ++ended; }

    SaveProfileAnswer answer;
    int asked = 0;
    std::vector<std::filesystem::path> results;
    bool lastIsNew = false;
    int ended = 0;
};

// A 2400 x 1600 scan whose marks span W = 2300 and H = 1300. Every patch
// shows the reference colour of its record (X, Y, Z as linear R, G, B), so
// that the scan agrees with the target file and the two samplings can be
// told apart.
void PaintTarget(TargetImage& image, const std::string& targetFile) {
    image.width = 2400;
    image.height = 1600;
    image.bitsPerChannel = 8;
    // Value 40 fills everything outside the patches.
    image.raw8.assign(image.SampleCount(), 40);
    // Marks UL, UR and BR give 2350 - 50 = 2300 across and 1350 - 50 = 1300 down.
    image.marks = {{50, 50}, {2350, 50}, {2350, 1350}};
    // A copy is kept because BuildPlanes resets the marks; it is restored at the end.
    RegistrationMarks marks = image.marks;
    GridGeometry grid = MeasureGrid(marks);
    NeutralTable neutrals{};
    MeasurementTable unused{};
    // The entry count found by the preparse sizes the reference array.
    const int count = PreparseTargetData(targetFile, 8, neutrals, unused);
    PatchReferenceArray reference(count);
    ReadReferenceData(targetFile, count, false, reference);
    size_t record = 0;
    auto paint = [&](PixelPoint c) {
        const PatchReference& r = reference.records[record++];
        // Each reference value is scaled by 2.4 and truncated to a byte, so X = 50 paints R = 120.
        const uint8_t rgb[3] = {static_cast<uint8_t>(2.4 * r.X), static_cast<uint8_t>(2.4 * r.Y),
                                static_cast<uint8_t>(2.4 * r.Z)};
        // Each patch is a 40 x 40 square centred on c.
        for (int y = c.y - 20; y < c.y + 20; ++y)
            for (int x = c.x - 20; x < c.x + 20; ++x)
                std::copy(rgb, rgb + 3, &image.raw8[(static_cast<size_t>(y) * image.width + x) * 3]);
    };
    // The grid is painted row by row, then the neutral strip, and each position takes the next
    // record in the order they were read.
    for (int r = 1; r <= kGridRows; ++r)
        for (int c = 1; c <= kGridColumns; ++c) paint(PatchCentre(grid, marks, r, c));
    for (int i = 0; i < kNeutralCount; ++i) paint(NeutralCentre(grid, marks, i));
    // The present renderer halves every sampling value, so the present pass can be told from the
    // main pass by firstR.
    BuildPlanes(image, false, [](TargetImage& img) {
        img.present.resize(img.SampleCount());
        for (size_t i = 0; i < img.present.size(); ++i) img.present[i] = static_cast<uint8_t>(img.sampling[i] / 2);
        return true;
    });
    image.marks = marks;
}

class ProfileCreation : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_failOnPass = -1;
        // One directory per process and test name keeps runs apart, and P is the folder the save
        // answer points to.
        dir_ = std::filesystem::temp_directory_path() /
               ("tqx_create_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "P");
        job_.targetDataFile = testing::BundledTarget("R080311.Q60");
        PaintTarget(image_, job_.targetDataFile);
        job_.scanner = {0x4B17, 0x0003, true, 8};
        job_.film = true;
        job_.image = &image_;
        job_.kodakTarget = &kodak_;
        job_.builder = FakeBuilder;
        job_.settingsFile = dir_ / "TQX.ini";
        // A fixed date makes the calibration value predictable.
        job_.today = [] { return CalendarDate{2014, 3, 9}; };
        // Records whether the settings file already existed when the tonal step ran, which shows
        // the order of the two steps.
        job_.writeTonalFiles = [this](int entryCount) {
            tonalEntryCount_ = entryCount;
            tonalSawSettings_ = std::filesystem::exists(job_.settingsFile);
            ++tonalRuns_;
        };
        // The answer accepts the dialog with folder P, file name x.icm and the description later
        // passed to the builder.
        frontEnd_.answer = {true, dir_ / "P", "x.icm", "My scanner", true};
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CreationResult Run() { return CreateProfile(job_, frontEnd_, op_); }

    std::filesystem::path dir_;
    TargetImage image_;
    bool kodak_ = false;
    ProfileCreationJob job_;
    FrontEnd frontEnd_;
    RecordingOperator op_;
    int tonalRuns_ = 0;
    int tonalEntryCount_ = 0;
    bool tonalSawSettings_ = false;
};

TEST(ProfileNames, PresentProfileSettingsKeyAndDate) {
    EXPECT_EQ(PresentProfileName({0x2C, 0, false, 8}, false), "sm2Crk_present.icm");
    EXPECT_EQ(PresentProfileName({0x4B17, 0x0003, true, 16}, true), "sm4B17_0003tk_present.icm");
    EXPECT_EQ(CalibrationTimeKey({0x4B17, 0x0003, true, 16}, true), "4B17_0003_P");
    EXPECT_EQ(CalibrationTimeKey({0x2C, 0, false, 8}, false), "2c_R");
    EXPECT_EQ(CalibrationTimeValue({2014, 3, 9}), "2014 3 9");
    // ModelId puts the first id in the high 16 bits and the second in the low 16 bits: 0x4B17 and
    // 0x0003 give 0x4B170003.
    EXPECT_EQ(ScannerIdentity({0x4B17, 0x0003, true, 8}).ModelId(), 0x4B170003);
}

// A description keeps at most 127 characters, and the " / present" suffix is cut to what fits. 120
// characters leave room for 7, giving " / pres"; a full description gets nothing.
TEST(ProfileNames, DescriptionKeeps127CharactersAndThePresentSuffixWhatFits) {
    ProfileDescription full = MakeDescription(std::string(200, 'd'));
    EXPECT_EQ(std::string(full.data()), std::string(127, 'd'));
    AppendPresentSuffix(full);
    EXPECT_EQ(std::string(full.data()), std::string(127, 'd'));
    ProfileDescription near = MakeDescription(std::string(120, 'd'));
    AppendPresentSuffix(near);
    EXPECT_EQ(std::string(near.data()), std::string(120, 'd') + " / pres");
    ProfileDescription small = MakeDescription("Mine");
    AppendPresentSuffix(small);
    EXPECT_STREQ(small.data(), "Mine / present");
}

// Both calls receive 288 entries and the very same measurement and reference arrays; only path,
// description and presentVariant differ.
TEST_F(ProfileCreation, BothPassesGetTheSameTablesAndOnlyTheirOwnFieldsDiffer) {
    CreationResult result = Run();
    ASSERT_EQ(result.outcome, CreationOutcome::Created) << (op_.messages.empty() ? "" : op_.messages[0].text);
    ASSERT_EQ(g_calls.size(), 2u);
    const BuilderCall& main = g_calls[0];
    const BuilderCall& present = g_calls[1];
    EXPECT_EQ(main.path, (dir_ / "P" / "x.icm").string());
    EXPECT_EQ(present.path, (dir_ / "P" / "sm4B17_0003tk_present.icm").string());
    EXPECT_EQ(main.count, 288);
    EXPECT_EQ(present.count, 288);
    // The builder gets the module's shared PatchMeasurements table itself, not a copy.
    EXPECT_EQ(main.measurements, PatchMeasurements().data());
    EXPECT_EQ(present.measurements, main.measurements);
    EXPECT_EQ(present.references, main.references);
    EXPECT_EQ(main.modelId, 0x4B170003);
    EXPECT_EQ(main.film, 1);
    EXPECT_EQ(main.description, "My scanner");
    EXPECT_EQ(present.description, "My scanner / present");
    EXPECT_EQ(main.options.presentVariant, 0);
    EXPECT_EQ(present.options.presentVariant, 1);
    for (const BuilderCall* call : {&main, &present}) {
        EXPECT_EQ(call->options.useDefaults, 1);
        EXPECT_EQ(call->options.inputCurveMode, 0);
        EXPECT_EQ(call->options.filmWhite3, 0.0);
    }
    // The present pass samples the present plane, half as bright here.
    EXPECT_NEAR(present.firstR, main.firstR / 2, 0.6);
}

TEST_F(ProfileCreation, RecordsTheDateThenWritesTonalFilesThenShowsTheResult) {
    std::filesystem::path settings = job_.settingsFile;
    // A key already in the settings file must survive the calibration date being added under the
    // scanner's key.
    ASSERT_TRUE(WriteProfileString(settings, "Last Scanner", "Model", "44"));
    ASSERT_EQ(Run().outcome, CreationOutcome::Created);
    SettingsFile file = SettingsFile::Load(settings);
    EXPECT_EQ(file.String(kCalibrationTimeSection, "4B17_0003_P"), "2014 3 9");
    EXPECT_EQ(file.Integer("Last Scanner", "Model"), 44);
    EXPECT_EQ(tonalRuns_, 1);
    EXPECT_EQ(tonalEntryCount_, 288);
    // True means the settings file was written before the tonal step ran.
    EXPECT_TRUE(tonalSawSettings_);
    ASSERT_EQ(frontEnd_.results.size(), 1u);
    EXPECT_EQ(frontEnd_.results[0], dir_ / "P" / "x.icm");
    EXPECT_TRUE(frontEnd_.lastIsNew);
    EXPECT_EQ(frontEnd_.ended, 1);
    EXPECT_TRUE(op_.messages.empty());
    // The wait cursor is switched on first and off last, progress ends at 100, and it is closed
    // once.
    ASSERT_FALSE(op_.waitCursor.empty());
    EXPECT_TRUE(op_.waitCursor.front());
    EXPECT_FALSE(op_.waitCursor.back());
    EXPECT_EQ(op_.progress.back(), 100);
    EXPECT_EQ(op_.progressEnded, 1);
}

// The aggregate sets X to 4. After a cancel, the shared tables keep what the test put there, no
// builder runs and no settings file appears.
TEST_F(ProfileCreation, CancelLeavesTablesAndFilesAsTheyWere) {
    PatchMeasurements()[0] = {1, 2, 3, 4, 5, 6};
    NeutralPatches()[0].X = 77;
    frontEnd_.answer.accepted = false;
    EXPECT_EQ(Run().outcome, CreationOutcome::Cancelled);
    EXPECT_EQ(frontEnd_.asked, 1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(PatchMeasurements()[0].X, 4);
    EXPECT_EQ(NeutralPatches()[0].X, 77);
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_TRUE(op_.messages.empty());
    EXPECT_FALSE(op_.waitCursor.back());
}

// A file without patch records stops before the save dialog and gives only the no-patches message.
TEST_F(ProfileCreation, AFileWithoutPatchesStopsBeforeTheSaveDialog) {
    testing::TempFile broken("IT8.7/2\nnothing of a target here\n");
    job_.targetDataFile = broken.path();
    EXPECT_EQ(Run().outcome, CreationOutcome::NoPatches);
    EXPECT_EQ(frontEnd_.asked, 0);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kNoPatchesInTarget});
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(op_.waitCursor.back());
}

TEST_F(ProfileCreation, FewerEntriesThanTheLayoutSamplesStopBeforeTheSaveDialog) {
    testing::TargetText text;
    // Thirty entries named A1 to A19 in turn are fewer than the layout samples, so the run stops
    // with the too-few message.
    for (int i = 0; i < 30; ++i) text.names.push_back("A" + std::to_string(i % 19 + 1));
    testing::TempFile shortFile(testing::MakeTargetText(text));
    job_.targetDataFile = shortFile.path();
    EXPECT_EQ(Run().outcome, CreationOutcome::NoPatches);
    EXPECT_EQ(frontEnd_.asked, 0);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kTooFewPatches});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ProfileCreation, AMarkTooNearTheBorderStopsWithNothingWritten) {
    // Moving the right-hand marks to two pixels from the edge pushes the sampled areas outside the
    // image. Progress is still closed once.
    image_.marks.UR.x = image_.width - 2;
    image_.marks.BR.x = image_.width - 2;
    EXPECT_EQ(Run().outcome, CreationOutcome::SamplingOutside);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kSamplingOutside});
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(op_.progressEnded, 1);
}

// A row off, every patch shows its neighbour's colour and the gray scale
// the card: no profile from that.
TEST_F(ProfileCreation, PatchesThatAreNotTheTargetFilesStopBeforeAnyProfile) {
    // All three marks move up by 100 pixels, so every patch is sampled a row off and the
    // gray-scale order check stops the run.
    for (PixelPoint* mark : {&image_.marks.UL, &image_.marks.UR, &image_.marks.BR}) mark->y -= 100;
    EXPECT_EQ(Run().outcome, CreationOutcome::PatchesDisagree);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{msg::kGrayScaleOutOfOrder});
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_FALSE(op_.waitCursor.back());
}

TEST_F(ProfileCreation, AFailedMainProfileIsNamedAndNothingFollows) {
    // Failing pass 0 stops after one builder call, and the message names the main profile's path.
    g_failOnPass = 0;
    EXPECT_EQ(Run().outcome, CreationOutcome::ProfileNotWritten);
    EXPECT_EQ(g_calls.size(), 1u);
    ASSERT_EQ(op_.MessageIds(), std::vector<int>{msg::kProfileNotWritten});
    EXPECT_EQ(op_.messages[0].text, "The profile " + (dir_ / "P" / "x.icm").string() + " could not be written.");
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_TRUE(frontEnd_.results.empty());
    EXPECT_FALSE(op_.waitCursor.back());
}

TEST_F(ProfileCreation, AFailedPresentProfileLeavesNoSettingsAndNoTonalFiles) {
    // Failing pass 1 happens after both calls have run, yet no settings and no tonal files follow.
    g_failOnPass = 1;
    EXPECT_EQ(Run().outcome, CreationOutcome::ProfileNotWritten);
    EXPECT_EQ(g_calls.size(), 2u);
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_NE(op_.messages[0].text.find("sm4B17_0003tk_present.icm"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_TRUE(frontEnd_.results.empty());
}

TEST_F(ProfileCreation, WithoutImageOrBuilderNothingStarts) {
    // Without a builder the run reports NotReady before asking anything.
    job_.builder = nullptr;
    EXPECT_EQ(Run().outcome, CreationOutcome::NotReady);
    EXPECT_EQ(frontEnd_.asked, 0);
}

// Loads the real builder from a path set at build time. With film off, the present name carries rk
// where the film runs have tk.
TEST_F(ProfileCreation, TheRealBuilderWritesBothProfiles) {
    ProfgenBinding profgen;
    ASSERT_TRUE(profgen.LoadFile(TQX_PROFGEN_PATH)) << profgen.Error();
    job_.builder = profgen.Builder();
    job_.film = false;
    CreationResult result = Run();
    ASSERT_EQ(result.outcome, CreationOutcome::Created);
    EXPECT_GT(std::filesystem::file_size(result.profile), 1000u);
    EXPECT_EQ(std::filesystem::file_size(result.presentProfile), std::filesystem::file_size(result.profile));
    EXPECT_EQ(result.presentProfile.filename(), "sm4B17_0003rk_present.icm");
}

// A missing file gives an error and no builder. A library without the entry point names
// kBuilderEntryName in its error.
TEST(ProfgenBinding, RefusesMissingLibrariesAndLibrariesWithoutTheExport) {
    ProfgenBinding binding;
    EXPECT_FALSE(binding.LoadFile("/nonexistent/libprofgen.so"));
    EXPECT_EQ(binding.Builder(), nullptr);
    EXPECT_FALSE(binding.Error().empty());
    EXPECT_FALSE(binding.LoadFile("libm.so.6"));
    EXPECT_NE(binding.Error().find(kBuilderEntryName), std::string::npos) << binding.Error();
    EXPECT_EQ(binding.Builder(), nullptr);
}

// Load takes a folder and finds the library inside it.
TEST(ProfgenBinding, LooksBesideTheProgramFirst) {
    std::filesystem::path folder = std::filesystem::path(TQX_PROFGEN_PATH).parent_path();
    ProfgenBinding binding;
    ASSERT_TRUE(binding.Load(folder)) << binding.Error();
    EXPECT_NE(binding.Builder(), nullptr);
}

}  // namespace
}  // namespace tqx
