// Start-up, the main window's run and shutdown through Application::Run on a
// private install, with a front end that records its calls and a clock the
// test drives.
#include "core/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "recording_front_end.h"
#include "recording_operator.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "base/string_table.h"
#include "shell_install.h"

namespace tqx::core {
namespace {

using testing::DrivenClock;
using testing::RecordingFrontEnd;
using testing::RecordingOperator;
using testing::ShellInstall;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the state check of a test at the moment a box is shown.
class ProbingOperator : public RecordingOperator {
public:
    void ShowBox(base::BoxKind kind, int captionId, const std::string& text) override {
        RecordingOperator::ShowBox(kind, captionId, text);
        if (onBox) onBox();
    }
    void ShowMessage(int stringId, const std::string& argument = {}) override {
        RecordingOperator::ShowMessage(stringId, argument);
        if (onBox) onBox();
    }
    std::function<void()> onBox;
};

struct Program {
    explicit Program(const ShellInstall& install) : app(install.Paths(), op, clock), frontEnd(app, clock) {}
    int Run() { return app.Run(frontEnd); }

    ProbingOperator op;
    DrivenClock clock;
    Application app;
    RecordingFrontEnd frontEnd;
};

// The files of the install that the process has mapped: the libraries it
// has loaded from there.
std::set<std::string> LoadedFrom(const fs::path& root) {
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t at = line.find(root.string() + "/");
        if (at != std::string::npos) files.insert(fs::path(line.substr(at)).filename().string());
    }
    return files;
}

void UseMarkedResources(const ShellInstall& install) {
    fs::remove(install.Program() / "libTQXRes.so");
    fs::copy_file(TQX_MARKED_RES_PATH, install.Program() / "libTQXRes.so");
}

TEST(Application, StartsInOrderAndKeepsTheSplashUpTwoSecondsAndNoLonger) {
    ShellInstall install("app_splash");
    // How long the main window's initialisation takes before it waits.
    for (int64_t work : {0, 700, 1999, 2000, 2600}) {
        Program program(install);
        const int64_t start = program.clock.now;
        program.frontEnd.initialisationMilliseconds = work;
        ASSERT_EQ(program.Run(), 0) << work;
        EXPECT_EQ(program.frontEnd.Names(),
                  (Names{"CreateMainWindow", "ShowSplash", "RunMainWindow", "DestroySplash"}));
        EXPECT_TRUE(program.frontEnd.mainWindowReady);
        EXPECT_EQ(program.frontEnd.At("DestroySplash") - start, std::max<int64_t>(work, kSplashMilliseconds)) << work;
        EXPECT_EQ(program.clock.slept, std::max<int64_t>(0, kSplashMilliseconds - work)) << work;
        EXPECT_TRUE(program.op.messages.empty());
        EXPECT_TRUE(program.op.boxes.empty());
    }
}

TEST(Application, SplashStaysTwoSecondsFromTheStart) {
    EXPECT_EQ(SplashRemainingMs(1000, 1500), 1500);
    EXPECT_EQ(SplashRemainingMs(1000, 3000), 0);
    EXPECT_EQ(SplashRemainingMs(1000, 9000), 0);
    EXPECT_EQ(SplashRemainingMs(5000, 1000), 2000);  // a clock that went back
}

TEST(Application, AColourDirectoryThatCannotBeWrittenEndsBeforeAnythingButTheResourcesLoads) {
    ShellInstall install("app_colour_dir");
    UseMarkedResources(install);
    // Root may write anywhere: a regular file stands where the folder, or
    // the folder above it, should be.
    const fs::path blocked[] = {install.Root() / "file", install.Root() / "file" / "icc"};
    for (const fs::path& colour : blocked) {
        std::ofstream(install.Root() / "file") << "not a folder";
        base::ProgramPaths paths = install.Paths();
        paths.colourDirectory = colour;
        ProbingOperator op;
        DrivenClock clock;
        Application app(paths, op, clock);
        RecordingFrontEnd frontEnd(app, clock);
        std::set<std::string> loaded;
        op.onBox = [&] { loaded = LoadedFrom(install.Root()); };
        EXPECT_EQ(app.Run(frontEnd), 1);
        ASSERT_EQ(op.boxes.size(), 1u);
        EXPECT_EQ(op.boxes[0].kind, base::BoxKind::Warning);
        EXPECT_EQ(op.boxes[0].caption, base::msg::kWarningCaption);
        std::string expected = std::string("[res] ") + base::BuiltInStringText(base::msg::kNotAuthorised);
        expected.replace(expected.find("%s"), 2, colour.string());  // the folder it may not write
        EXPECT_EQ(op.boxes[0].text, expected);
        EXPECT_TRUE(op.messages.empty());
        EXPECT_EQ(loaded, std::set<std::string>{"libTQXRes.so"});
        EXPECT_TRUE(frontEnd.calls.empty());
        EXPECT_FALSE(app.ResourcesLoaded());
        EXPECT_FALSE(install.HasSettings());
        fs::remove(install.Root() / "file");
    }
}

TEST(Application, TheWriteTestMakesTheColourDirectoryAndLeavesNoProbeButKeepsTheOperatorsFile) {
    ShellInstall install("app_probe");
    const fs::path colour = install.Paths().colourDirectory;
    {
        Program program(install);
        program.app.LoadResources();
        ASSERT_TRUE(program.app.TestColourDirectory());
        EXPECT_TRUE(fs::is_directory(colour));
        EXPECT_FALSE(fs::exists(colour / kColourDirectoryProbe));
    }
    std::ofstream(colour / kColourDirectoryProbe) << "mine";
    Program program(install);
    ASSERT_TRUE(program.app.TestColourDirectory());
    EXPECT_EQ(testing::SlurpFile(colour / kColourDirectoryProbe), "mine");
}

// A "Temp.tmp" that is a link (dangling, or to a file elsewhere) is neither
// followed nor removed: the probe is made new, under a name of our own.
TEST(Application, TheWriteTestFollowsNoLinkAndRemovesOnlyItsOwnProbe) {
    ShellInstall install("app_probe_link");
    const fs::path colour = install.Paths().colourDirectory;
    fs::create_directories(colour);
    const fs::path elsewhere = install.Root() / "elsewhere.txt";
    fs::create_symlink(elsewhere, colour / kColourDirectoryProbe);
    Program program(install);
    ASSERT_TRUE(program.app.TestColourDirectory());
    EXPECT_FALSE(fs::exists(elsewhere)) << "the link was followed";
    EXPECT_TRUE(fs::is_symlink(colour / kColourDirectoryProbe));
    EXPECT_EQ(std::distance(fs::directory_iterator(colour), fs::directory_iterator()), 1);
}

// The desktop program runs in the environment's locale: one that writes
// decimals with a comma must change neither the registry's versions (7.5:
// the newer driver generation) nor anything start-up reads.
TEST(Application, StartsUpAlikeUnderADecimalCommaLocale) {
    ShellInstall install("app_comma");
    testing::CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << testing::kNoCommaLocale;
    Program program(install);
    program.frontEnd.whileRunning = [&] {
        EXPECT_TRUE(program.app.Libraries().Editions().newDriverGeneration);
        EXPECT_EQ(program.app.GetSession().Choices().Models().size(), 2u);
    };
    EXPECT_EQ(program.Run(), 0);
    EXPECT_TRUE(program.op.messages.empty());
}

// Every answer has its message once; without a scanner to use the main
// window runs all the same, with no scanner in its Model menu, both media,
// and profiles of the generic scanner from scan files.
TEST(Application, EnumerationAnswersHaveTheirMessageAndTheMainWindowRunsEvenWithoutAScanner) {
    ShellInstall install("app_enumeration");
    UseMarkedResources(install);
    install.Devices("Gamma", "");
    install.Supports("Alpha", 0x3C, 1);
    install.Supports("Alpha", 0x41);
    const std::string saved = "[Last Scanner]\nModel=77\nMedia=1\n";
    struct Case {
        const char* devices;
        int message;  // 0: none
        bool scanner;  // one in use
    } cases[] = {
        {"", base::msg::kNoScanners, false},
        {"[Device 0]\nModelCode=0x55\n", base::msg::kScannersUnsupported, false},
        {"[Device 0]\nModelCode=0x41\n[Faults]\nFailCommand=0\n", base::msg::kSlideHolderNotReady, false},
        // Found, but silent when asked what it is: as good as none.
        {"[Device 0]\nModelCode=0x3C\nModelVariant=1\n[Faults]\nFailCommand=1\n", base::msg::kSlideHolderNotReady,
         false},
        {"[Device 0]\nModelCode=0x55\n[Device 1]\nModelCode=0x3C\nModelVariant=1\n",
         base::msg::kSomeScannersUnsupported, true},
        {"[Device 0]\nModelCode=0x3C\nModelVariant=1\n", 0, true},
    };
    for (const Case& c : cases) {
        install.Devices("Alpha", c.devices);
        install.WriteSettings(saved);
        Program program(install);
        program.frontEnd.whileRunning = [&] {
            Session& session = program.app.GetSession();
            EXPECT_EQ(session.ScannerInUse(), c.scanner) << c.devices;
            if (c.scanner) return;
            EXPECT_TRUE(session.Choices().Models().empty());
            EXPECT_EQ(session.Choices().Media().size(), 2u);
            EXPECT_TRUE(session.film());  // the saved media
            EXPECT_TRUE(session.Choices().StartProfilingEnabled());
            EXPECT_EQ(session.Identity().modelCode, scanner::kGenericScannerModel);
            EXPECT_FALSE(session.MakersScannerSelected());
        };
        EXPECT_EQ(program.Run(), 0) << c.devices;
        const std::vector<int> messages = c.message ? std::vector<int>{c.message} : std::vector<int>{};
        EXPECT_EQ(program.op.MessageIds(), messages) << c.devices;
        if (c.message) {
            EXPECT_EQ(program.op.messages[0].text.rfind("[res] ", 0), 0u) << program.op.messages[0].text;
        }
        const Names ran = {"CreateMainWindow", "ShowSplash", "RunMainWindow", "DestroySplash"};
        EXPECT_EQ(program.frontEnd.Names(), ran) << c.devices;
        // The saved scanner stays when none was in use.
        EXPECT_EQ(install.Settings().find("Model=77\nMedia=1\n") != std::string::npos, !c.scanner) << c.devices;
        EXPECT_FALSE(program.app.Libraries().ScannerManagers().AnyLoaded());
        EXPECT_EQ(program.app.Scanner(), nullptr);
    }
    // The texts are the program's own again once the resource library is gone.
    EXPECT_STREQ(base::StringText(base::msg::kNoScanners), base::BuiltInStringText(base::msg::kNoScanners));
}

TEST(Application, AColourMatchingLibraryThatCannotStartEndsStartUpWithoutAMessage) {
    ShellInstall install("app_cm_initialise");
    // Every entry there, and CM_Initialize answers 0.
    const fs::path cms = install.Edition("Alpha") / kVtxCmsLibrary;
    fs::remove(cms);
    fs::copy_file(fs::path(TQX_FAKE_SIBLINGS_DIR) / "without_VtxCreatInputProfile.so", cms);
    Program program(install);
    EXPECT_EQ(program.Run(), 1);
    EXPECT_TRUE(program.op.messages.empty());
    EXPECT_EQ(program.frontEnd.Names(), (Names{"CreateMainWindow", "ShowSplash", "DestroySplash"}));
    EXPECT_EQ(program.app.Scanner(), nullptr);
    EXPECT_FALSE(install.HasSettings());
}

TEST(Application, ARunWritesTheChoicesOfTheSessionAtShutdown) {
    ShellInstall install("app_settings");
    install.WriteSettings("[Target]\nQ60E1E3 Type=1\n; the operator's note\n");
    Program program(install);
    program.frontEnd.whileRunning = [&] {
        Session& session = program.app.GetSession();
        ASSERT_EQ(session.Choices().Models().size(), 2u);
        EXPECT_EQ(session.Choices().ModelCaption(), "Opticap 4800 Pro");
        ASSERT_TRUE(session.SelectMedia(true));
        EXPECT_EQ(session.Types().TypeIndex(), 0);  // one film entry only: the stored 1 lies beyond
    };
    ASSERT_EQ(program.Run(), 0);
    const std::string settings = install.Settings();
    EXPECT_NE(settings.find("Model=60"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Media=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Q60E1E3 Type=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("; the operator's note"), std::string::npos) << settings;
}

// tqx-cli's run: its choices stay with the run, and the file is not even
// replaced by one of the same text.
TEST(Application, ChoicesKeptToTheRunLeaveTheSettingsFileAsItWas) {
    ShellInstall install("app_cli_choices");
    const std::string saved = "[Last Scanner]\nModel=60\nMedia=0\n[Target]\nQ60R1 Type=1\n";
    install.WriteSettings(saved);
    struct stat before{};
    ASSERT_EQ(::stat(install.Paths().settingsFile.c_str(), &before), 0);
    {
        Program program(install);
        program.app.GetSession().KeepChoicesToThisRun();
        program.frontEnd.whileRunning = [&] {
            Session& session = program.app.GetSession();
            ASSERT_TRUE(session.SelectMedia(true));
            ASSERT_TRUE(session.ChooseType(kTypeCommandBase));
            (void)program.app.Rescan();
        };
        ASSERT_EQ(program.Run(), 0);
    }
    EXPECT_EQ(install.Settings(), saved);
    struct stat after{};
    ASSERT_EQ(::stat(install.Paths().settingsFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(Application, AStartWithoutAScannerKeepsTheSavedScanner) {
    // As tqx-cli makes a profile from a scan file: the libraries, no scanner.
    ShellInstall install("app_no_scanner");
    install.WriteSettings("[Last Scanner]\nModel=82\nMedia=0\n");
    {
        Program program(install);
        ASSERT_TRUE(program.app.BindLibraries());
        program.app.AttachLibrariesOnly();
        Session& session = program.app.GetSession();
        EXPECT_TRUE(session.FillMenus(true));
        EXPECT_TRUE(session.Choices().Models().empty());
        session.ForceMedia(true);
        ASSERT_TRUE(session.ChooseType(kTypeCommandBase));
    }
    const std::string settings = install.Settings();
    EXPECT_NE(settings.find("Model=82\nMedia=0\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Q60E1E3 Type=0"), std::string::npos) << settings;
}

TEST(Application, TheCalibrationModelStartsItsWorkerBeforeTheMainWindowRuns) {
    ShellInstall install("app_calibration");
    install.Devices("Gamma", "");
    install.Devices("Alpha", "[Device 0]\nModelCode=0x47\nModelVariant=2\nCalibrationModel=1\n");
    install.Supports("Alpha", 0x47, 2);
    Program program(install);
    ASSERT_EQ(program.Run(), 0);
    EXPECT_EQ(program.frontEnd.Names(),
              (Names{"CreateMainWindow", "ShowSplash", "StartCalibrationWorker", "RunMainWindow", "DestroySplash"}));
}

TEST(Application, AScannerWithoutMediaEndsTheMainWindowAfter2018) {
    ShellInstall install("app_no_media");
    install.Devices("Gamma", "");
    install.Devices("Alpha", "[Device 0]\nModelCode=0x3C\nModelVariant=1\nReflective=0\nTransparency=0\n");
    Program program(install);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_FALSE(program.frontEnd.mainWindowReady);
    EXPECT_EQ(program.op.MessageIds(), std::vector<int>{base::msg::kSlideHolderNotReady});
    EXPECT_TRUE(program.app.GetSession().Choices().Media().empty());
}

TEST(Application, ScannerProbeFillsTheMenusAgainOnlyWhenAScannerOpens) {
    ShellInstall install("app_rescan");
    install.Devices("Gamma", "");
    install.Devices("Alpha", "[Device 0]\nModelCode=0x3C\nModelVariant=1\nName=First\n");
    install.Supports("Alpha", 0x52);
    Program program(install);
    program.frontEnd.whileRunning = [&] {
        Session& session = program.app.GetSession();
        ASSERT_TRUE(session.SelectMedia(true));
        auto probe = [&](const std::string& devices) {
            install.Devices("Alpha", devices);
            // The probe window of each loaded copy re-reads its bus.
            scanner::ScannerLibraries& managers = program.app.Libraries().ScannerManagers();
            for (int slot = 0; slot < scanner::kEditionCount; ++slot)
                if (managers.Loaded(slot))
                    reinterpret_cast<scanhost::ShowScsiProbeFn>(managers.Symbol(slot, "ShowScsiProbe"))(nullptr);
            const base::Status rescanned = program.app.Rescan();
            program.op.Show(rescanned);
            return rescanned.Ok();
        };
        // No scanner now: the menus stay as they were, nothing is written.
        const std::string before = install.Settings();
        EXPECT_FALSE(probe(""));
        EXPECT_EQ(session.Choices().ModelCaption(), "First");
        EXPECT_EQ(install.Settings(), before);
        // Another scanner: the choices are stored first, then the menus follow
        // it. The Type menu is built again from the catalogue as it was: only
        // the Model menu builds the catalogue again, so a reference file
        // added since is not listed yet.
        std::filesystem::copy_file(program.app.Paths().ReferenceFolder() / "Q60R1_200402.Q60",
                                   program.app.Paths().ReferenceFolder() / "Q60R1_200403.Q60");
        EXPECT_TRUE(probe("[Device 0]\nModelCode=0x52\nName=Second\nTransparency=0\n"));
        EXPECT_NE(install.Settings().find("Media=1"), std::string::npos);
        EXPECT_EQ(session.Choices().ModelCaption(), "Second");
        EXPECT_TRUE(session.Choices().reflective());
        EXPECT_EQ(session.Types().Items().size(), 7u);  // the reflective Type menu
    };
    ASSERT_EQ(program.Run(), 0);
}

// A search that does not refill the menus (here: an unsupported scanner
// beside the supported ones) opens the first scanner it finds; the one in
// use must stay the one the Model menu shows, or the next preview and the
// profile's identity would be another scanner's than the tonal files'.
TEST(Application, AfterAnyProbeAnswerTheScannerInUseIsTheModelMenus) {
    ShellInstall install("app_rescan_keeps");
    install.Devices("Gamma", "");
    const std::string two = "[Device 0]\nModelCode=0x3C\nModelVariant=1\nName=First\n[Device 1]\nModelCode=0x52\nName=Second\n";
    install.Devices("Alpha", two);
    install.Supports("Alpha", 0x52);
    Program program(install);
    program.frontEnd.whileRunning = [&] {
        Session& session = program.app.GetSession();
        const scanner::CScan& scanner = *program.app.Scanner();
        ASSERT_EQ(session.Choices().ModelCaption(), "Second");  // devices are listed from 6 down to 0
        ASSERT_EQ(scanner.ModelCode(), 0x52);
        for (const std::string& devices : {two + "[Device 2]\nModelCode=0x55\n", std::string()}) {
            install.Devices("Alpha", devices);
            scanner::ScannerLibraries& managers = program.app.Libraries().ScannerManagers();
            reinterpret_cast<scanhost::ShowScsiProbeFn>(managers.Symbol(scanner::kEditionAlpha, "ShowScsiProbe"))(
                nullptr);
            EXPECT_FALSE(program.app.Rescan());
            EXPECT_EQ(session.Choices().ModelCaption(), "Second");
            if (!devices.empty()) {
                EXPECT_EQ(scanner.ModelCode(), 0x52) << "the search opened the first scanner and it stayed in use";
                EXPECT_EQ(session.Identity().modelCode, 0x52);
            }
        }
    };
    ASSERT_EQ(program.Run(), 0);
}

}  // namespace
}  // namespace tqx::core
