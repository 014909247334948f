/*
 * Tests "Create Profile": PrepareProfileCreation pre-parses the target data file, and
 * BuildProfiles then samples the scan, runs the builder once for the main profile and once for the
 * present profile, records the calibration date, writes tonal files and reports through the
 * operator. The fixture paints a synthetic scan whose patches carry their own reference colours,
 * so sampling works without a real scan. FakeBuilder stands in for the library: it records every
 * call in globals, writes a small marker file or fails on a chosen pass. Run follows the
 * application's order (prepare, ask the save dialog, build, show the result), and the tests check
 * which files, settings and messages each outcome leaves. Separate tests cover the naming helpers
 * and the loading of the real builder library through ProfgenBinding.
 */
#include "engine/creation/profile_creation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sampling/patch_grid.h"
#include "engine/reference/patch_tables.h"
#include "engine/creation/profgen_binding.h"
#include "cli_run.h"
#include "comma_locale.h"
#include "engine/reference/reference_data.h"
#include "recording_operator.h"
#include "reference_test_files.h"
#include "base/settings_file.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

using testing::RecordingOperator;

// Every call the builder receives, as it received it.
struct BuilderCall {
    // Temporary file the builder was asked to write; the final profile names appear only after the
    // move.
    std::string path;
    // Kept as a pointer so tests can check that both passes share one table by address.
    const PatchMeasurement* measurements;
    const PatchReference* references;
    int count;
    int modelId;
    int film;
    std::string description;
    BuildOptions options;
    // Copied at call time, so later changes to the table do not alter what the test compares.
    double firstR;
    PatchReference lastReference;  // record count - 1, as it was passed
};
// Global because FakeBuilder is a plain function pointer with no context; SetUp clears it for each
// test.
std::vector<BuilderCall> g_calls;
// Pass whose presentVariant makes FakeBuilder fail: -1 matches none, 0 fails the main pass, 1
// fails the present pass.
int g_failOnPass = -1;

// Returns 0 without writing on the failing pass, otherwise writes "profile N" (N = presentVariant)
// and returns 1, so the final files show which pass produced them.
int32_t FakeBuilder(const char* path, PatchMeasurement* m, const PatchReference* r, int32_t count, int32_t modelId,
                    int32_t film, const char* description, BuildOptions options) {
    // Reads m[0] and r[count - 1] immediately, so count must be at least 1.
    g_calls.push_back({path, m, r, count, modelId, film, description, options, m[0].R, r[count - 1]});
    if (options.presentVariant == g_failOnPass) return 0;
    std::ofstream(path) << "profile " << options.presentVariant;
    return 1;
}

// The save dialog of a test: a fixed answer, and how often it was asked.
struct SaveDialog {
    // Returned unchanged on every ask; only the test changes it.
    SaveProfileAnswer answer;
    // Incremented by Run before BuildProfiles, so it stays 0 when preparation fails.
    int asked = 0;
};

// A 2400 x 1600 scan whose marks span W = 2300 and H = 1300. Every patch
// shows the reference colour of its record (X, Y, Z as linear R, G, B), so
// that the scan agrees with the target file and the two samplings can be
// told apart.
void PaintTarget(TargetImage& image, const std::string& targetFile) {
    image.width = 2400;
    image.height = 1600;
    image.bitsPerChannel = 8;
    // Gray 40 background; the indexing below uses three bytes per pixel.
    image.raw8.assign(image.SampleCount(), 40);
    // Upper left, upper right and lower right marks: 2350 - 50 = 2300 wide and 1350 - 50 = 1300
    // high.
    image.marks = {{50, 50}, {2350, 50}, {2350, 1350}};
    // Local copy of the marks the patches are painted from; it is written back after BuildPlanes.
    RegistrationMarks marks = image.marks;
    GridGeometry grid = MeasureGrid(marks);
    NeutralTable neutrals{};
    MeasurementTable unused{};
    // Only the entry count is used here; the neutral and measurement tables are scratch.
    const int count = PreparseTargetData(targetFile, 8, neutrals, unused).ValueOr(0);
    PatchReferenceArray reference(count);
    (void)ReadReferenceData(targetFile, count, false, reference);
    size_t record = 0;
    // Takes reference records in order, so the grid walk below must match the order of the file's
    // records; each patch is a 40 x 40 square around its centre.
    auto paint = [&](base::PixelPoint c) {
        const PatchReference& r = reference.records[record++];
        // Scales each reference value by 2.4 and truncates it to a byte.
        const uint8_t rgb[3] = {static_cast<uint8_t>(2.4 * r.X), static_cast<uint8_t>(2.4 * r.Y),
                                static_cast<uint8_t>(2.4 * r.Z)};
        for (int y = c.y - 20; y < c.y + 20; ++y)
            for (int x = c.x - 20; x < c.x + 20; ++x)
                std::copy(rgb, rgb + 3, &image.raw8[(static_cast<size_t>(y) * image.width + x) * 3]);
    };
    // All grid patches row by row, then the kNeutralCount neutrals, which is the order the records
    // are consumed.
    for (int r = 1; r <= kGridRows; ++r)
        for (int c = 1; c <= kGridColumns; ++c) paint(PatchCentre(grid, marks, r, c));
    for (int i = 0; i < kNeutralCount; ++i) paint(NeutralCentre(grid, marks, i));
    // The callback makes the present plane half the sampling plane by integer division (240
    // becomes 120), which is what the first test checks through firstR.
    BuildPlanes(image, false, [](TargetImage& img) {
        img.present.resize(img.SampleCount());
        for (size_t i = 0; i < img.present.size(); ++i) img.present[i] = static_cast<uint8_t>(img.sampling[i] / 2);
        return true;
    });
    // Puts back the marks the patches were painted from, so the image ends with them.
    image.marks = marks;
}

class ProfileCreation : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so both are reset before each one.
        g_calls.clear();
        g_failOnPass = -1;
        // Process id plus test name, so concurrent runs and separate tests never share a folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("tqx_create_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Folder that the save dialog answer points into.
        std::filesystem::create_directories(dir_ / "P");
        job_.targetDataFile = testing::BundledTarget("R080311.Q60");
        PaintTarget(image_, job_.targetDataFile);
        job_.scanner = {0x4B17, 0x0003, true, 8};
        job_.film = true;
        job_.kodakTarget = false;
        job_.builder = FakeBuilder;
        job_.settingsFile = dir_ / "TQX.ini";
        // Fixed date, so the calibration value written is always "2014 3 9".
        job_.today = [] { return CalendarDate{2014, 3, 9}; };
        // Stub that records the entry count, the number of runs, and whether the settings file
        // already existed when it ran, which shows the date is written first.
        job_.writeTonalFiles = [this](const TargetImage&, int entryCount, NeutralTable&,
                                      const MeasurementTable&) -> base::Result<CalibrationFiles> {
            tonalEntryCount_ = entryCount;
            tonalSawSettings_ = std::filesystem::exists(job_.settingsFile);
            ++tonalRuns_;
            // Returns a failure when the test sets tonalWritten_ to false.
            if (!tonalWritten_) return base::Message::Verbatim("");
            return CalibrationFiles{dir_ / "SM4B17_0003T.DCT", {}};
        };
        dialog_.answer = {true, dir_ / "P", "x.icm", "My scanner", true};
    }
    // Removes the folder, along with every profile and settings file the test produced.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // "Create Profile...": the pre-parse, the save dialog, the build; what
    // either returns is shown as the application core shows it.
    base::Result<CreatedProfiles> Run() {
        // When preparation fails, the failure is shown and returned before the dialog is counted
        // or the builder runs.
        const base::Result<PreparedCreation> prepared = PrepareProfileCreation(job_);
        if (!prepared) {
            op_.Show(prepared);
            return prepared.GetStatus();
        }
        // Counted even when the answer cancels.
        ++dialog_.asked;
        base::Result<CreatedProfiles> created = BuildProfiles(job_, image_, *prepared, dialog_.answer, op_);
        op_.Show(created);
        return created;
    }

    // Files of the folder other than the ones named.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "P"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path dir_;
    TargetImage image_;
    ProfileCreationJob job_;
    SaveDialog dialog_;
    // Makes the tonal-file stub succeed or fail.
    bool tonalWritten_ = true;
    RecordingOperator op_;
    int tonalRuns_ = 0;
    int tonalEntryCount_ = 0;
    bool tonalSawSettings_ = false;
};

// A zero second scanner number drops its "_0003" part; ModelId packs the two numbers as high and
// low 16 bits: 0x4B17 << 16 | 0x0003 = 0x4B170003.
TEST(ProfileNames, PresentProfileSettingsKeyAndDate) {
    EXPECT_EQ(PresentProfileName({0x2C, 0, false, 8}, false), "sm2Crk_present.icm");
    EXPECT_EQ(PresentProfileName({0x4B17, 0x0003, true, 16}, true), "sm4B17_0003tk_present.icm");
    EXPECT_EQ(CalibrationTimeKey({0x4B17, 0x0003, true, 16}, true), "4B17_0003_P");
    EXPECT_EQ(CalibrationTimeKey({0x2C, 0, false, 8}, false), "2c_R");
    EXPECT_EQ(CalibrationTimeValue({2014, 3, 9}), "2014 3 9");
    EXPECT_EQ(ScannerIdentity({0x4B17, 0x0003, true, 8}).ModelId(), 0x4B170003);
}

// Capped at 127 characters; the suffix " / present" is cut to what still fits: 120 + 7 (" / pres")
// = 127, and a full 127 gets nothing.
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

TEST_F(ProfileCreation, BothPassesGetTheSameTablesAndOnlyTheirOwnFieldsDiffer) {
    base::Result<CreatedProfiles> result = Run();
    ASSERT_TRUE(result) << result.Failure().Text();
    ASSERT_EQ(g_calls.size(), 2u);
    const BuilderCall& main = g_calls[0];
    const BuilderCall& present = g_calls[1];
    // Each pass writes beside its target under a short name of its own
    // (".tqx-", the target's tag, the writer's process id, a random part).
    EXPECT_EQ(std::filesystem::path(main.path).parent_path(), dir_ / "P");
    EXPECT_EQ(std::filesystem::path(present.path).parent_path(), dir_ / "P");
    EXPECT_NE(main.path, present.path);
    // The temporary name stays within 32 characters.
    EXPECT_LE(std::filesystem::path(main.path).filename().string().size(), 32u);
    EXPECT_EQ(result->profile, dir_ / "P" / "x.icm");
    EXPECT_EQ(result->presentProfile, dir_ / "P" / "sm4B17_0003tk_present.icm");
    // "profile 0" and "profile 1" show that the main pass landed at the dialog's name and the
    // present pass at its fixed name.
    EXPECT_EQ(testing::SlurpFile(result->profile), "profile 0");
    EXPECT_EQ(testing::SlurpFile(result->presentProfile), "profile 1");
    std::vector<std::string> files = Leftovers();
    std::sort(files.begin(), files.end());
    // Only the two final files are left, with no temporary files.
    EXPECT_EQ(files, (std::vector<std::string>{"sm4B17_0003tk_present.icm", "x.icm"}));
    EXPECT_EQ(main.count, 288);
    EXPECT_EQ(present.count, 288);
    // One table for both passes, which the session then keeps.
    EXPECT_EQ(present.measurements, main.measurements);
    // The result keeps that same table, so its first R equals what the present pass saw.
    EXPECT_EQ(result->measurements[0].R, present.firstR);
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

// The bundled file written with CR, or LF, line ends is profiled as it is
// with CR LF: all of its entries reach the builder, the last one alike.
TEST_F(ProfileCreation, AnyLineEndsGiveTheSameProfile) {
    ASSERT_TRUE(Run());
    const PatchReference last = g_calls[0].lastReference;
    const std::string crlf = testing::SlurpFile(job_.targetDataFile);
    for (const char* end : {"\r", "\n"}) {
        std::string text;
        // Splits on each CR LF and rejoins with the chosen ending; the last piece gets none.
        // Example: "a\r\nb" becomes "a" + end + "b".
        for (size_t at = 0, next; at < crlf.size(); at = next + 2) {
            next = std::min(crlf.find("\r\n", at), crlf.size());
            text.append(crlf, at, next - at) += next < crlf.size() ? end : "";
        }
        testing::TempFile file(text);
        job_.targetDataFile = file.path();
        g_calls.clear();
        const base::Result<CreatedProfiles> result = Run();
        ASSERT_TRUE(result) << result.Failure().Text();
        ASSERT_EQ(g_calls.size(), 2u);
        EXPECT_EQ(g_calls[0].count, 288);
        const PatchReference& read = g_calls[0].lastReference;
        // Comparing the last record shows that the final entry is read the same way under every
        // line ending.
        EXPECT_EQ(std::vector<double>({read.X, read.Y, read.Z, read.L, read.a, read.b}),
                  std::vector<double>({last.X, last.Y, last.Z, last.L, last.a, last.b}));
    }
}

TEST_F(ProfileCreation, RecordsTheDateThenWritesTonalFiles) {
    std::filesystem::path settings = job_.settingsFile;
    // An unrelated key written beforehand must survive, so the settings file is updated rather
    // than replaced.
    ASSERT_TRUE(base::WriteProfileString(settings, "Last Scanner", "Model", "44"));
    base::Result<CreatedProfiles> result = Run();
    ASSERT_TRUE(result);
    base::SettingsFile file = base::SettingsFile::Load(settings);
    EXPECT_EQ(file.String(kCalibrationTimeSection, "4B17_0003_P"), "2014 3 9");
    EXPECT_EQ(file.Integer("Last Scanner", "Model"), 44);
    EXPECT_EQ(tonalRuns_, 1);
    EXPECT_EQ(tonalEntryCount_, 288);
    // The settings file existed when the tonal stub ran, so the date is written before the tonal
    // files.
    EXPECT_TRUE(tonalSawSettings_);
    EXPECT_EQ(result->calibrationFiles.toneFile, dir_ / "SM4B17_0003T.DCT");
    EXPECT_TRUE(result->isNew);
    EXPECT_TRUE(op_.messages.empty());
    EXPECT_TRUE(op_.boxes.empty());
    ASSERT_FALSE(op_.statuses.empty());
    // Success ends with the completed status, the wait cursor off, progress at 100 and one end of
    // progress.
    EXPECT_EQ(op_.statuses.back(), base::StringText(base::text::kProfilingCompleted));
    ASSERT_FALSE(op_.waitCursor.empty());
    EXPECT_TRUE(op_.waitCursor.front());
    EXPECT_FALSE(op_.waitCursor.back());
    EXPECT_EQ(op_.progress.back(), 100);
    EXPECT_EQ(op_.progressEnded, 1);
}

TEST_F(ProfileCreation, UnwritableDateAndTonalFilesAreWarnedOfAfterTheProfiles) {
    // A folder that does not exist makes writing the date fail; with the tonal stub also failing,
    // two warnings follow, while the profiles still succeed.
    job_.settingsFile = dir_ / "no such folder" / "TQX.ini";
    tonalWritten_ = false;
    ASSERT_TRUE(Run());
    EXPECT_TRUE(op_.messages.empty());
    ASSERT_EQ(op_.boxes.size(), 2u);
    EXPECT_EQ(op_.boxes[0].kind, base::BoxKind::Warning);
    // The first warning names the settings path, the second the scanner key.
    EXPECT_NE(op_.boxes[0].text.find("no such folder"), std::string::npos) << op_.boxes[0].text;
    EXPECT_NE(op_.boxes[1].text.find("4B17_0003"), std::string::npos) << op_.boxes[1].text;
}

TEST_F(ProfileCreation, TheDescriptionIsKeptAsAsciiAndACutIsWarnedOf) {
    // Each of the two non-ASCII bytes becomes one '?', and no warning is given.
    dialog_.answer.description = "Scanner \xc3\xbc";
    ASSERT_TRUE(Run());
    EXPECT_EQ(g_calls[0].description, "Scanner ??");
    EXPECT_TRUE(op_.boxes.empty());
    g_calls.clear();
    // The cut is reported once as a box that carries the number 26.
    dialog_.answer.description = std::string(27, 'd');  // 27 + " / present" is more than the profile keeps
    ASSERT_TRUE(Run());
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(op_.boxes[0].text, base::FormatMessage(base::msg::kDescriptionCut, "26"));
}

TEST_F(ProfileCreation, CancelLeavesTablesAndFilesAsTheyWere) {
    // Measurement X sits fourth in the initializer, which is why 4 is expected below.
    job_.measurements[0] = {1, 2, 3, 4, 5, 6};
    job_.neutrals[0].X = 77;
    // The cancelled answer reaches BuildProfiles, which must return before any build, settings
    // write or tonal run.
    dialog_.answer.accepted = false;
    EXPECT_TRUE(Run().IsCancelled());
    EXPECT_EQ(dialog_.asked, 1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(job_.measurements[0].X, 4);
    EXPECT_EQ(job_.neutrals[0].X, 77);
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_TRUE(op_.messages.empty());
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(ProfileCreation, ACancelBetweenThePassesKeepsTheEarlierPair) {
    // The earlier pair must survive, so neither final file is replaced until both passes succeed.
    std::ofstream(dir_ / "P" / "x.icm") << "old main";
    std::ofstream(dir_ / "P" / "sm4B17_0003tk_present.icm") << "old present";
    // Cancelling after the main pass has built stops before the present pass.
    op_.cancelAtPercent = 55;  // once the main profile is built
    EXPECT_TRUE(Run().IsCancelled());
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(testing::SlurpFile(dir_ / "P" / "x.icm"), "old main");
    EXPECT_EQ(testing::SlurpFile(dir_ / "P" / "sm4B17_0003tk_present.icm"), "old present");
    // The two files are the old ones, and no temporary file remains.
    EXPECT_EQ(Leftovers().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_FALSE(op_.waitCursor.back());
}

TEST_F(ProfileCreation, AFileWithoutPatchesStopsBeforeTheSaveDialog) {
    // Fails in the pre-parse, so the dialog is never asked.
    testing::TempFile broken("IT8.7/2\nnothing of a target here\n");
    job_.targetDataFile = broken.path();
    EXPECT_EQ(Run().Failure().id, base::msg::kNoPatchesInTarget);
    EXPECT_EQ(dialog_.asked, 0);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kNoPatchesInTarget});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ProfileCreation, FewerEntriesThanTheLayoutSamplesStopBeforeTheSaveDialog) {
    testing::TargetText text;
    // 30 entries named A1..A19 then A1..A11, far fewer than the 288 the layout samples.
    for (int i = 0; i < 30; ++i) text.names.push_back(std::string("A").append(std::to_string(i % 19 + 1)));
    testing::TempFile shortFile(testing::MakeTargetText(text));
    job_.targetDataFile = shortFile.path();
    EXPECT_EQ(Run().Failure().id, base::msg::kTooFewPatches);
    EXPECT_EQ(dialog_.asked, 0);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kTooFewPatches});
    EXPECT_TRUE(g_calls.empty());
}

// Files the readers would pair with the wrong patches, or read only in part,
// stop before anything is written.
TEST_F(ProfileCreation, ReferenceFilesOfAnotherLayoutOrWithUnreadableEntriesAreRefused) {
    struct Case {
        const char* what;
        testing::TargetText text;
        int message;
    };
    testing::TargetText kodakLayoutOtherMaker;  // 264 entries read as the 252-entry layout
    kodakLayoutOtherMaker.names = testing::KodakTargetNames();
    testing::TargetText swapped;
    swapped.names = testing::FullTargetNames();
    // Names in the wrong order would pair readings with the wrong patches.
    std::swap(swapped.names[5], swapped.names[6]);
    testing::TargetText repeated;
    repeated.names = testing::FullTargetNames();
    // A repeated name leaves one patch without its entry.
    repeated.names[40] = repeated.names[39];
    testing::TargetText shortEntries;  // four numbers an entry: the pre-parse takes them, the full read cannot
    shortEntries.names = testing::FullTargetNames();
    shortEntries.valuesPerEntry = 4;
    for (Case& c :
         std::vector<Case>{{"other maker, Kodak layout", kodakLayoutOtherMaker, base::msg::kInvalidTargetFile},
                           {"two entries swapped", swapped, base::msg::kInvalidTargetFile},
                           {"an entry repeated", repeated, base::msg::kInvalidTargetFile},
                           {"entries of four numbers", shortEntries, base::msg::kReferenceNotReadInFull}}) {
        SCOPED_TRACE(c.what);
        testing::TempFile file(testing::MakeTargetText(c.text));
        job_.targetDataFile = file.path();
        op_.messages.clear();
        g_calls.clear();
        EXPECT_FALSE(Run());
        EXPECT_EQ(op_.MessageIds(), std::vector<int>{c.message});
        EXPECT_TRUE(g_calls.empty());
        EXPECT_TRUE(Leftovers().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
}

// Each case must fail at grid measurement and show only kMarksDoNotSpanGrid.
TEST_F(ProfileCreation, MarksThatCannotCarryTheGridStopWithNothingWritten) {
    const RegistrationMarks good = image_.marks;
    struct Case {
        const char* what;
        RegistrationMarks marks;
    } cases[] = {
        {"all three at one point", {{500, 500}, {500, 500}, {500, 500}}},
        {"upper left at upper right", {good.UR, good.UR, good.BR}},
        {"in one line", {{50, 50}, {1200, 700}, {2350, 1350}}},
        {"a triangle too small for the windows", {{50, 50}, {250, 50}, {250, 150}}},
        {"mirrored", {good.UR, good.UL, {good.UL.x, good.BR.y}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image_.marks = c.marks;
        op_.messages.clear();
        EXPECT_FALSE(Run());
        EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kMarksDoNotSpanGrid});
    }
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(ProfileCreation, AMarkTooNearTheBorderStopsWithNothingWritten) {
    // Marks 2 pixels from the right edge leave the sampling windows partly outside the image.
    image_.marks.UR.x = image_.width - 2;
    image_.marks.BR.x = image_.width - 2;
    EXPECT_EQ(Run().Failure().id, base::msg::kSamplingOutside);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kSamplingOutside});
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    // Progress is ended even on this failure.
    EXPECT_EQ(op_.progressEnded, 1);
}

// A row off, every patch shows its neighbour's colour and the gray scale
// the card: no profile from that.
TEST_F(ProfileCreation, PatchesThatAreNotTheTargetFilesStopBeforeAnyProfile) {
    // All three marks move up by 100 pixels, which shifts the whole grid; the gray-scale order
    // check rejects it before any build.
    for (base::PixelPoint* mark : {&image_.marks.UL, &image_.marks.UR, &image_.marks.BR}) mark->y -= 100;
    EXPECT_EQ(Run().Failure().id, base::msg::kGrayScaleOutOfOrder);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kGrayScaleOutOfOrder});
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_FALSE(op_.waitCursor.back());
}

TEST_F(ProfileCreation, AFailedMainProfileIsNamedAndNothingFollows) {
    g_failOnPass = 0;
    // The message names the final path, not the temporary one.
    EXPECT_EQ(Run().Failure().id, base::msg::kProfileNotWritten);
    EXPECT_EQ(g_calls.size(), 1u);
    ASSERT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kProfileNotWritten});
    EXPECT_EQ(op_.messages[0].text, "The profile " + (dir_ / "P" / "x.icm").string() + " could not be written.");
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_EQ(Leftovers().size(), 0u) << "no temporary file stays";
    EXPECT_FALSE(op_.waitCursor.back());
}

TEST_F(ProfileCreation, AFailedPresentProfileLeavesTheEarlierPairAndNoSettings) {
    std::ofstream(dir_ / "P" / "x.icm") << "old main";
    // The main pass has succeeded by then, yet nothing replaces the old main file and no settings
    // or tonal files follow.
    g_failOnPass = 1;
    EXPECT_EQ(Run().Failure().id, base::msg::kProfileNotWritten);
    EXPECT_EQ(g_calls.size(), 2u);
    ASSERT_EQ(op_.messages.size(), 1u);
    EXPECT_NE(op_.messages[0].text.find("sm4B17_0003tk_present.icm"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(job_.settingsFile));
    EXPECT_EQ(tonalRuns_, 0);
    EXPECT_EQ(testing::SlurpFile(dir_ / "P" / "x.icm"), "old main");
    // Only the old main file remains; both temporaries are gone.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"x.icm"});
}

TEST_F(ProfileCreation, WithoutABuilderNothingStarts) {
    // Without a builder, preparation fails before the dialog.
    job_.builder = nullptr;
    EXPECT_EQ(Run().Failure().id, base::msg::kNoColorMatching);
    EXPECT_EQ(dialog_.asked, 0);
}

TEST_F(ProfileCreation, TheRealBuilderWritesBothProfiles) {
    ProfgenBinding profgen;
    // Loads the real library from the build-time path.
    const base::Status loaded = profgen.LoadFile(TQX_PROFGEN_PATH);
    ASSERT_TRUE(loaded) << loaded.Failure().Text();
    job_.builder = profgen.Builder();
    // With film false the name letter becomes 'r', as the last check shows.
    job_.film = false;
    base::Result<CreatedProfiles> result = Run();
    ASSERT_TRUE(result) << result.Failure().Text();
    EXPECT_GT(std::filesystem::file_size(result->profile), 1000u);
    // Both real profiles come out the same size.
    EXPECT_EQ(std::filesystem::file_size(result->presentProfile), std::filesystem::file_size(result->profile));
    EXPECT_EQ(result->presentProfile.filename(), "sm4B17_0003rk_present.icm");
}

// However a front end asked: the answer that names the present profile, or
// no file at all, stops before anything is written.
TEST_F(ProfileCreation, AnAnswerNamingThePresentProfileOrNoFileWritesNothing) {
    // A name equal to the present profile's would overwrite it; ".icm" has no stem. Each is
    // refused before any build.
    for (const char* name : {"sm4B17_0003tk_present.icm", ".icm"}) {
        dialog_.answer.fileName = name;
        const base::Result<CreatedProfiles> result = Run();
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(result.Failure().id,
                  std::string(name) == ".icm" ? base::msg::kProfileNameBlank : base::msg::kProfileNameIsPresent);
        EXPECT_TRUE(g_calls.empty()) << name;
        EXPECT_TRUE(Leftovers().empty()) << name;
        EXPECT_FALSE(std::filesystem::exists(job_.settingsFile)) << name;
    }
}

// The profile builder and the readers under the environment's locale, as
// the desktop program runs them: a locale that writes decimals with a comma
// gives the very same profiles (the header's date and time aside).
TEST_F(ProfileCreation, ACommaDecimalLocaleGivesTheSameProfiles) {
    ProfgenBinding profgen;
    ASSERT_TRUE(profgen.LoadFile(TQX_PROFGEN_PATH));
    job_.builder = profgen.Builder();
    job_.film = false;
    auto bytesOf = [](const std::filesystem::path& file) {
        std::string bytes = testing::SlurpFile(file);
        // Blanks bytes 24 to 35 so that only the header time can differ.
        if (bytes.size() > 36) std::fill(bytes.begin() + 24, bytes.begin() + 36, '\0');  // dateTimeNumber
        return bytes;
    };
    base::Result<CreatedProfiles> plain = Run();
    ASSERT_TRUE(plain) << plain.Failure().Text();
    // Captured under the default locale, before the comma locale is switched on.
    const std::string main = bytesOf(plain->profile), present = bytesOf(plain->presentProfile);
    testing::CommaLocale locale;
    // Skipped where the system offers no comma locale.
    if (!locale.Active()) GTEST_SKIP() << testing::kNoCommaLocale;
    // A new name, so the comparison is against the bytes captured above rather than a rewrite of
    // the same file.
    dialog_.answer.fileName = "comma.icm";
    base::Result<CreatedProfiles> comma = Run();
    ASSERT_TRUE(comma) << comma.Failure().Text();
    EXPECT_EQ(bytesOf(comma->profile), main);
    EXPECT_EQ(bytesOf(comma->presentProfile), present);
}

TEST(ProfgenBinding, RefusesMissingLibrariesAndLibrariesWithoutTheExport) {
    ProfgenBinding binding;
    // A missing file fails with a non-empty text and leaves no builder.
    const base::Status missing = binding.LoadFile("/nonexistent/libprofgen.so");
    EXPECT_FALSE(missing);
    EXPECT_EQ(binding.Builder(), nullptr);
    EXPECT_FALSE(missing.Failure().Text().empty());
    // A library that loads but lacks the export is refused, and its message names the export.
    const base::Status withoutExport = binding.LoadFile("libm.so.6");
    EXPECT_FALSE(withoutExport);
    EXPECT_NE(withoutExport.Failure().Text().find(kBuilderEntryName), std::string::npos)
        << withoutExport.Failure().Text();
    EXPECT_EQ(binding.Builder(), nullptr);
}

TEST(ProfgenBinding, LooksBesideTheProgramFirst) {
    std::filesystem::path folder = std::filesystem::path(TQX_PROFGEN_PATH).parent_path();
    ProfgenBinding binding;
    // Load searches the given folder, unlike LoadFile, which takes a file path.
    const base::Status loaded = binding.Load(folder);
    ASSERT_TRUE(loaded) << loaded.Failure().Text();
    EXPECT_NE(binding.Builder(), nullptr);
}

}  // namespace
}  // namespace tqx::engine
