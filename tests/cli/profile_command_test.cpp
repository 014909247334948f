// tqx-cli profile end to end: a synthetic scan through a private copy of the
// staged install, checked with LittleCMS and tqx-cli evaluate.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli_run.h"
#include "staged_copy.h"

namespace fs = std::filesystem;

namespace {

using tqx::testing::CliRun;
using tqx::testing::SlurpFile;
// Drives tqx-cli end to end on a private copy of the staged install: once per suite it renders a
// synthetic scan of the bundled reflective target and keeps the registration marks the renderer
// prints. Cli runs the copy's program with TQX_COLOR_DIR and TQX_REGISTRY pointed into the copy,
// and Profile builds the usual profile command line from the shared scan, marks and target. Each
// test writes into a folder named after it, while the copy's TQX.ini and edition folders are
// shared by all tests of the suite. Profiles are checked with LittleCMS and scored by tqx-cli
// evaluate through MeanDeltaE.
std::string Quote(const fs::path& p) { return tqx::testing::Quoted(p); }

// The bundled reflective target data file; the suite's scan is rendered from it and most profile
// runs name it.
const std::string kTarget = std::string(TQX_SOURCE_DIR) + "/data/Q60/R080311.Q60";

// One private install for the whole suite: the program and libprofgen.so in
// TQX/, two driver editions, a registry that points at them, and one scan.
class ProfileCommand : public ::testing::Test {
protected:
    // Runs once before the suite's first test; everything it sets is static and shared.
    static void SetUpTestSuite() {
        stage_ = new tqx::testing::StagedCopy("cli_profile");
        root_ = stage_->Root();
        // Both spellings of the calibration folder are removed, since they are distinct folders on
        // a case-sensitive file system, so calibration files found later come from the tests' own
        // runs.
        for (const char* edition : {"Opticap Alpha", "Opticap Gamma"}) {
            fs::remove_all(root_ / edition / "DCT");
            fs::remove_all(root_ / edition / "Dct");
        }
        scan_ = root_ / "scan.tif";
        // The renderer writes the scan to scan_ and prints the marks on standard output, which the
        // shell sends to marks.txt.
        std::string command = std::string("'") + TQX_SYNTHSCAN_PATH + "' --target '" + kTarget +
                              "' --width 1500 --height 1000 --out " + Quote(scan_) + " > " +
                              Quote(root_ / "marks.txt");
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The marks go into command lines unquoted, so a trailing line end would cut the command
        // short; the loop below strips it.
        marks_ = SlurpFile(root_ / "marks.txt");
        while (!marks_.empty() && (marks_.back() == '\n' || marks_.back() == '\r')) marks_.pop_back();
    }
    static void TearDownTestSuite() { delete stage_; }

    void SetUp() override {
        // The folder lies inside the shared root, so a test's outputs stay apart from the others'
        // but within the staged copy.
        out_ = root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(out_);
    }

    // The caller's environment comes after the default TQX_COLOR_DIR on the line, so a test can
    // name its own colour folder; TQX_REGISTRY always points at the copy's registry.
    static CliRun Cli(const std::string& arguments, const std::string& environment = {}) {
        return tqx::testing::RunProgram(root_ / "TQX" / "tqx-cli", arguments,
                                        "TQX_COLOR_DIR=" + Quote(root_ / "icc") + " " + environment +
                                            " TQX_REGISTRY=" + Quote(root_ / "registry.ini"));
    }

    // extra goes last and holds --out and any other options; marks defaults to the suite's marks,
    // and a test passes others to provoke a failure.
    std::string Profile(const std::string& extra, const std::string& marks = marks_) const {
        return "profile --scan " + Quote(scan_) + " --marks " + marks + " --target '" + kTarget +
               "' --media reflective --model 4B17:0003 " + extra;
    }

    static tqx::testing::StagedCopy* stage_;
    static fs::path root_, scan_;
    static std::string marks_;
    fs::path out_;
};

// Filled by SetUpTestSuite and freed by TearDownTestSuite.
tqx::testing::StagedCopy* ProfileCommand::stage_ = nullptr;
fs::path ProfileCommand::root_, ProfileCommand::scan_;
std::string ProfileCommand::marks_;

// Reads the number after the 12-character label "mean dE2000 ": for "mean dE2000 1.84" it gives
// 1.84. Without the label it gives 1e9, so any EXPECT_LT on the result fails.
double MeanDeltaE(const std::string& evaluateOutput) {
    auto at = evaluateOutput.find("mean dE2000 ");
    return at == std::string::npos ? 1e9 : std::atof(evaluateOutput.c_str() + at + 12);
}

// A scanner profile here is an input-class profile with RGB device data, Lab as connection space
// and an AToB0 table; ASSERT_NE returns from the function when the file does not open.
void ExpectScannerProfile(const fs::path& path) {
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(profile, nullptr) << path;
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigInputClass);
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(profile), cmsSigLabData);
    EXPECT_TRUE(cmsIsTag(profile, cmsSigAToB0Tag));
    cmsCloseProfile(profile);
}

TEST_F(ProfileCommand, WritesBothProfilesThatReproduceTheTarget) {
    // --out ends in .icc, yet the main profile is expected as mine.icm, beside a present profile
    // named after the model.
    CliRun r = Cli(Profile("--out " + Quote(out_ / "mine.icc") + " --description 'Test scanner'"));
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path main = out_ / "mine.icm", present = out_ / "sm4B17_0003rk_present.icm";
    EXPECT_NE(r.out.find("Scanner ICC Profile - mine.icm in " + out_.string() + " was created."),
              std::string::npos)
        << r.out;
    ExpectScannerProfile(main);
    ExpectScannerProfile(present);
    const std::string common =
        " --scan " + Quote(scan_) + " --marks " + marks_ + " --target '" + kTarget + "' --media reflective";
    CliRun mainAccuracy = Cli("evaluate --profile " + Quote(main) + common);
    CliRun presentAccuracy = Cli("evaluate --profile " + Quote(present) + common + " --present");
    ASSERT_EQ(mainAccuracy.status, 0) << mainAccuracy.err;
    ASSERT_EQ(presentAccuracy.status, 0) << presentAccuracy.err;
    // The scores are printed so they appear in the test log even when the checks pass.
    std::printf("%s%s", mainAccuracy.out.c_str(), presentAccuracy.out.c_str());
    EXPECT_LT(MeanDeltaE(mainAccuracy.out), 3.0) << mainAccuracy.out;
    EXPECT_LT(MeanDeltaE(presentAccuracy.out), 3.0) << presentAccuracy.out;

    // A cut profile is no profile to score.
    const fs::path cut = out_ / "cut.icm";
    fs::copy_file(main, cut);
    // Dropping the last 1000 bytes leaves a profile that evaluate must reject with status 1.
    fs::resize_file(cut, fs::file_size(main) - 1000);
    CliRun cutAccuracy = Cli("evaluate --profile " + Quote(cut) + common);
    EXPECT_EQ(cutAccuracy.status, 1) << cutAccuracy.out;
}

// No scanner attached: said once, and the profile is the generic scanner's,
// as the desktop program makes it from a scan file.
TEST_F(ProfileCommand, WithoutAScannerSaysSoOnceAndProfilesTheGenericScanner) {
    // An empty scanhost configuration lists no devices; the space in its name checks the quoting
    // of the path.
    std::ofstream(out_ / "no devices.ini") << "";
    // No --model is given, so the profile is made for the generic scanner, whose present profile
    // name differs from the 4B17:0003 one.
    CliRun r = Cli("profile --scan " + Quote(scan_) + " --marks " + marks_ + " --target '" + kTarget +
                       "' --media reflective --no-colord --out " + Quote(out_ / "elsewhere.icm"),
                   "TQX_SCANHOST_CONFIG=" + Quote(out_ / "no devices.ini"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said = "Can't find any scanners.";
    const size_t first = r.err.find(said);
    EXPECT_NE(first, std::string::npos) << r.err;
    // A second search starting just after the first hit proves the message appears only once.
    EXPECT_EQ(r.err.find(said, first + 1), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(out_ / "elsewhere.icm"));
    EXPECT_TRUE(fs::exists(out_ / "sm0060_0000rk_present.icm")) << r.out;
    // Without a scanner, no calibration file is reported.
    EXPECT_EQ(r.out.find("calibration file:"), std::string::npos) << r.out;
}

// Film profiles stretch lightness to the film's gray scale; scored that way
// they come close to the target, and closer than against the absolute L*.
TEST_F(ProfileCommand, AFilmProfileReproducesTheTargetWithItsLightnessStretched) {
    const std::string film = std::string(TQX_SOURCE_DIR) + "/data/Q60/E080311.Q60";
    const fs::path scan = out_ / "film.tif";
    // The film test renders its own scan of the film target into the test's folder, leaving the
    // suite's scan untouched.
    ASSERT_EQ(std::system(("'" + std::string(TQX_SYNTHSCAN_PATH) + "' --target '" + film +
                           "' --width 1500 --height 1000 --out " + Quote(scan) + " > " + Quote(out_ / "marks.txt"))
                              .c_str()),
              0);
    std::string marks = SlurpFile(out_ / "marks.txt");
    while (!marks.empty() && (marks.back() == '\n' || marks.back() == '\r')) marks.pop_back();
    const std::string common = " --scan " + Quote(scan) + " --marks " + marks + " --target '" + film + "' --media film";
    CliRun made = Cli("profile" + common + " --model 4B17:0003 --out " + Quote(out_ / "film.icm"));
    ASSERT_EQ(made.status, 0) << made.err;
    CliRun scored = Cli("evaluate --profile " + Quote(out_ / "film.icm") + common);
    ASSERT_EQ(scored.status, 0) << scored.err;
    EXPECT_NE(scored.out.find("lightness stretched to the gray scale"), std::string::npos) << scored.out;
    // The bound is wider than the 3.0 used for the reflective profiles.
    EXPECT_LT(MeanDeltaE(scored.out), 9.0) << scored.out;
}

// The measurement file and the report beside the profile, the same file
// from 'sample', and the report of 'evaluate'.
TEST_F(ProfileCommand, LeavesTheMeasurementsAndTheReportWhenAsked) {
    const fs::path ti3 = out_ / "target.ti3", html = out_ / "report.html";
    // --measurements and --report make profile leave the measurement file and an HTML report
    // beside the profile.
    CliRun r = Cli(Profile("--out " + Quote(out_ / "m.icm") + " --measurements " + Quote(ti3) + " --report " +
                           Quote(html)));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("written: " + html.string()), std::string::npos) << r.out;
    const std::string page = SlurpFile(html);
    EXPECT_NE(page.find("<h1>Profile Quality Report"), std::string::npos);
    EXPECT_NE(page.find("4B17_0003"), std::string::npos);
    const std::string measurements = SlurpFile(ti3);
    // A CTI3 file begins with that word on its first line.
    EXPECT_EQ(measurements.rfind("CTI3\n", 0), 0u);
    // sample without --out prints the measurement file on standard output.
    CliRun sampled = Cli("sample --scan " + Quote(scan_) + " --marks " + marks_ + " --target '" + kTarget + "'");
    ASSERT_EQ(sampled.status, 0) << sampled.err;
    // Only the header's date and file names may differ.
    const auto data = [](const std::string& text) { return text.substr(text.find("NUMBER_OF_FIELDS")); };
    EXPECT_EQ(data(sampled.out), data(measurements));
    CliRun evaluated = Cli("evaluate --profile " + Quote(out_ / "m.icm") + " --scan " + Quote(scan_) + " --marks " +
                           marks_ + " --target '" + kTarget + "' --media reflective --report " +
                           Quote(out_ / "again.html"));
    ASSERT_EQ(evaluated.status, 0) << evaluated.err;
    EXPECT_TRUE(fs::exists(out_ / "again.html"));
    // A folder that does not exist makes the write fail; the exit status is 1, and the message
    // must start the error output.
    CliRun unwritable = Cli("sample --scan " + Quote(scan_) + " --marks " + marks_ + " --target '" + kTarget +
                            "' --out " + Quote(out_ / "missing" / "x.ti3"));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err.rfind("The file could not be written: ", 0), 0u) << unwritable.err;
}

TEST_F(ProfileCommand, RecordsTheCalibrationDateBesideTheProgram) {
    ASSERT_EQ(Cli(Profile("--out " + Quote(out_ / "a.icm"))).status, 0);
    // The entry holds the year, month and day of local time, unpadded; tm_year counts from 1900
    // and tm_mon from 0, hence the additions.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char entry[64];
    std::snprintf(entry, sizeof entry, "4B17_0003_R=%d %d %d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    // The date is kept in TQX.ini in the program's folder of the copy, under [Calibration Time].
    const std::string settings = SlurpFile(root_ / "TQX" / "TQX.ini");
    EXPECT_NE(settings.find("[Calibration Time]"), std::string::npos) << settings;
    EXPECT_NE(settings.find(entry), std::string::npos) << settings;
}

TEST_F(ProfileCommand, LeavesBothCalibrationFilesInEveryEdition) {
    // Clearing the folders first means the files checked below were written by this run; only
    // Alpha's DCT folder holds the files that are checked.
    for (const char* edition : {"Opticap Alpha", "Opticap Gamma"}) fs::remove_all(root_ / edition / "Dct");
    fs::remove_all(root_ / "Opticap Alpha" / "DCT");
    CliRun r = Cli(Profile("--out " + Quote(out_ / "t.icm")));
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path tone = root_ / "Opticap Alpha" / "DCT" / "SM4B17_0003R.DCT";
    const fs::path colour = root_ / "Opticap Alpha" / "DCT" / "sm4B17_0003r.cp";
    EXPECT_NE(r.out.find("calibration file: " + tone.string()), std::string::npos) << r.out;
    // The exact sizes pin the layout of both calibration files.
    EXPECT_EQ(fs::file_size(tone), 288u + 24u * 20u);
    EXPECT_EQ(fs::file_size(colour), 470u);
    for (const char* edition : {"Opticap Alpha", "Opticap Gamma"}) {
        // Each edition's Dct folder must hold copies identical to the ones in Alpha's DCT folder.
        EXPECT_EQ(SlurpFile(root_ / edition / "Dct" / tone.filename()), SlurpFile(tone)) << edition;
        EXPECT_EQ(SlurpFile(root_ / edition / "Dct" / colour.filename()), SlurpFile(colour)) << edition;
    }
}

TEST_F(ProfileCommand, ABareFileNameGoesIntoTheColourDirectory) {
    // With a bare name, the main profile gets .icm and lands in TQX_COLOR_DIR, along with the
    // present profile.
    CliRun r = Cli(Profile("--out plain"), "TQX_COLOR_DIR=" + Quote(out_ / "icc"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(out_ / "icc" / "plain.icm"));
    EXPECT_TRUE(fs::exists(out_ / "icc" / "sm4B17_0003rk_present.icm"));
}

TEST_F(ProfileCommand, AnExistingProfileIsReplacedOnlyWhenAsked) {
    const std::string out = "--out " + Quote(out_ / "b.icm");
    // The first run creates b.icm, so the second run meets an existing file.
    ASSERT_EQ(Cli(Profile(out)).status, 0);
    CliRun refused = Cli(Profile(out));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
    CliRun replaced = Cli(Profile(out + " --overwrite"));
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.out.find("was updated."), std::string::npos) << replaced.out;
}

// --out names the main profile: a name that is no file of its own, or the
// present profile's, is refused before anything is written.
TEST_F(ProfileCommand, AnOutputThatIsNoFileOfItsOwnOrThePresentProfileIsRefused) {
    // Each case gives the --out argument, a text the error output must contain and the exit
    // status: usage errors exit 2, while a clash with the present profile's name exits 1.
    const struct {
        std::string out;
        const char* says;
        int status;
    } cases[] = {
        {"''", "empty or only blanks", 2},
        {Quote(out_) + "/", "names a folder", 2},
        {"' .icm'", "empty or only blanks", 2},
        {Quote(out_ / "line\nbreak"), "line break", 2},
        {Quote(out_ / "sm4B17_0003rk_present.icm"), "is the name of the present profile", 1},
    };
    for (const auto& c : cases) {
        // TQX_COLOR_DIR is the test's folder, so the present profile would be written right there
        // if any case got that far.
        const CliRun r = Cli(Profile("--out " + c.out), "TQX_COLOR_DIR=" + Quote(out_));
        EXPECT_EQ(r.status, c.status) << c.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.out << r.err;
    }
    // The folder was empty after SetUp, so any written profile would show up here.
    EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(ProfileCommand, FailuresShowTheMessageTextAndExitWithOne) {
    // The folder "missing" does not exist, so writing the main profile fails.
    CliRun r = Cli(Profile("--out " + Quote(out_ / "missing" / "c.icm")));
    EXPECT_EQ(r.status, 1);
    // The message names the profile and the system's reason.
    EXPECT_EQ(r.err, "The profile " + (out_ / "missing" / "c.icm").string() + " could not be written.\n" +
                         (out_ / "missing").string() + ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(out_ / "missing" / "sm4B17_0003rk_present.icm"));

    // Marks at the very edges of the 1500 by 1000 scan put part of the sampling area outside it.
    r = Cli(Profile("--out " + Quote(out_ / "d.icm"), "5,5,1495,5,1495,990"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Part of the sampling area lies outside of the image. Check your registration marks.\n");

    fs::path junk = out_ / "junk.Q60";
    // A target file with a header line but no patch data.
    std::ofstream(junk) << "IT8.7/2\nno data\n";
    r = Cli("profile --scan " + Quote(scan_) + " --marks " + marks_ + " --target " + Quote(junk) +
            " --media reflective --model 2C --out " + Quote(out_ / "e.icm"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The selected target data file lists no patches.\n");

    // The scan file does not exist; the error must name it, and no profile may appear.
    r = Cli("profile --scan /nonexistent.tif --marks " + marks_ + " --target '" + kTarget +
            "' --media reflective --model 2C --out " + Quote(out_ / "f.icm"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent.tif"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out_ / "f.icm"));
}

TEST_F(ProfileCommand, ATypeMenuEntryNamesTheTargetAndTheSavedScannerStays) {
    const fs::path settings = root_ / "TQX" / "TQX.ini";
    // A saved scanner choice that the profile run must leave unchanged.
    std::ofstream(settings) << "[Last Scanner]\nModel=82\nMedia=1\n";
    const std::string common = "profile --scan " + Quote(scan_) + " --marks " + marks_ +
                               " --media reflective --model 4B17:0003 --out " + Quote(out_ / "typed.icm");
    // Entry 1 of the reflective menu is the bundled R080311.Q60, the scan's target.
    CliRun r = Cli(common + " --type 1");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectScannerProfile(out_ / "typed.icm");
    // --overwrite keeps the existing typed.icm from stopping the run, so the failure comes from
    // the Type entry alone.
    r = Cli(common + " --type 2 --overwrite");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tqx-cli: the Type menu has no entry 2 (see 'tqx-cli targets')\n");
    // A run without a scanner leaves the scanner choice of the program alone,
    // and its --type is no choice of the Type menu's either.
    const std::string text = SlurpFile(settings);
    EXPECT_NE(text.find("[Last Scanner]\nModel=82\nMedia=1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Q60R1 Type"), std::string::npos) << text;
}

TEST_F(ProfileCommand, WithoutMarksFindsAndPrintsThemAndProfilesAsWithThem) {
    const std::string scanAndTarget = " --scan " + Quote(scan_) + " --target '" + kTarget + "' --media reflective";
    // No --marks is given, so profile must find the marks itself and print them.
    CliRun r = Cli("profile" + scanAndTarget + " --model 4B17:0003 --out " + Quote(out_ / "found.icm"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Registration marks found with confidence "), std::string::npos) << r.out;
    // The printed marks must match the ones the renderer reported for the scan.
    EXPECT_NE(r.out.find(": " + marks_ + "\n"), std::string::npos) << r.out << " expected " << marks_;
    CliRun found = Cli("evaluate --profile " + Quote(out_ / "found.icm") + scanAndTarget);
    CliRun given = Cli("evaluate --profile " + Quote(out_ / "found.icm") + scanAndTarget + " --marks " + marks_);
    ASSERT_EQ(found.status, 0) << found.err;
    // Scores from found marks and from given marks must be equal, not just close.
    EXPECT_EQ(MeanDeltaE(found.out), MeanDeltaE(given.out)) << found.out << given.out;
}

// A Kodak chart lacks the columns 20-22 of rows A-H that a 288-entry file lists.
TEST_F(ProfileCommand, WithoutMarksAChartOfAnotherLayoutStopsNamingMarks) {
    const fs::path kodakScan = out_ / "kodak.png";
    // The scan shows the Kodak-layout chart but the run names kTarget, so the grid that is found
    // does not match.
    const std::string render = std::string("'") + TQX_SYNTHSCAN_PATH + "' --target '" + TQX_SOURCE_DIR +
                               "/data/Q60/Q60R1_200402.Q60' --width 900 --height 600 --out " + Quote(kodakScan) +
                               " > /dev/null";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const std::string scanAndTarget = " --scan " + Quote(kodakScan) + " --target '" + kTarget + "' --media reflective";
    CliRun r = Cli("profile" + scanAndTarget + " --model 4B17:0003 --out " + Quote(out_ / "k.icm"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "The registration marks could not be found: the patch grid does not have the rows and columns of the "
              "selected target. Give them with --marks ULx,ULy,URx,URy,BRx,BRy.\n");
    EXPECT_FALSE(fs::exists(out_ / "k.icm"));
    // k.icm was never written, so evaluate fails too.
    EXPECT_EQ(Cli("evaluate --profile " + Quote(out_ / "k.icm") + scanAndTarget).status, 1);
}

TEST_F(ProfileCommand, BadUsageExitsWithTwoAndHelpNamesEveryOption) {
    // Each of these runs lacks or breaks one thing: no --out, an unknown media, three mark values
    // instead of six, or an unknown model.
    EXPECT_EQ(Cli(Profile("")).status, 2) << "no --out";
    EXPECT_EQ(Cli(Profile("--out x.icm --media paper")).status, 2);
    EXPECT_EQ(Cli(Profile("--out x.icm", "1,2,3")).status, 2);
    EXPECT_EQ(Cli("profile --scan s --marks 1,2,3,4,5,6 --target t --media film --model XYZ --out o").status, 2);
    // --help exits 0 and must name each option in the list.
    CliRun help = Cli("profile --help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--scan", "--marks", "--target", "--media", "--model", "--out", "--description",
                               "--dct-dir", "--overwrite"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
