// tqx-cli targets on a private copy of the staged install, started with no
// environment at all, with and without the resource library.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.h"
#include "staged_copy.h"

namespace tqx {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// Fixture over one staged copy of the install that every test of the suite shares. Tests change
// files inside it (TQX.ini, the resource library, the registry), so each test has to put back what
// it changes before it ends.
class TargetsCommand : public ::testing::Test {
protected:
    // The copy is made once, before the suite's first test, and deleted after its last. A file one
    // test leaves behind is therefore seen by the next test, unless SetUp removes it as it does
    // TQX.ini.
    static void SetUpTestSuite() { stage_ = new testing::StagedCopy("cli_targets"); }
    static void TearDownTestSuite() { delete stage_; }
    // Each test starts from no settings file.
    void SetUp() override { fs::remove(stage_->Program() / "TQX.ini"); }

    // No variable set: the registry is found at the install's root.
    static CliRun Run(const std::string& arguments) {
        // "env -i" starts the program with an empty environment, so no TQX_REGISTRY or other
        // variable reaches it. Whatever it finds, it must find from its own location in the copy.
        return testing::RunProgram(stage_->Program() / "tqx-cli", arguments, "env -i");
    }
    // The library's place beside the program. The resource test copies a marked library here and
    // removes it again before it ends.
    static fs::path Resources() { return stage_->Program() / "libTQXRes.so"; }

    static testing::StagedCopy* stage_;
};

testing::StagedCopy* TargetsCommand::stage_ = nullptr;

// SetUp has removed TQX.ini, so this first run shows what the program chooses with no saved
// settings. The exact output fixes the layout: "*" marks the selected entry, then its index and
// code, with "----" between groups.
TEST_F(TargetsCommand, PrintsTheTypeMenuOfTheSavedScannerAndMedia) {
    CliRun run = Run("targets");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Type menu of Opticap 4800 Pro, Reflective:\n"
              "      10999  Select Target Data File...\n"
              "      ----\n"
              "*   0 10000  2004:02 Q-60R1 Reflective Color Input Target\n"
              "      ----\n"
              "    1 10001  R080311 -2008:03 LaserSoft Imaging AG\n"
              "      ----\n"
              "      10999  Select Target Data File...\n"
              "reference file: " +
                  (stage_->Program() / "Q60" / "Q60R1_200402.Q60").string() +
                  "\n"
                  "Kodak target: yes\n");

    // --media changes only the media, so the title changes and another reference file is selected
    // at index 0.
    run = Run("targets --media film");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Type menu of Opticap 4800 Pro, Positive Film:\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("*   0 10000  E080311 -2008:03 LaserSoft Imaging AG\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Kodak target: no\n"), std::string::npos) << run.out;

    // --model picks another attached scanner by its model code and keeps the reflective media.
    run = Run("targets --model 52");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Type menu of Opticap 3600 Photo, Reflective:\n"), std::string::npos) << run.out;
}

// Exit codes: 1 when the scanner or model cannot give what was asked, 2 for bad usage, and 0 for
// --help.
TEST_F(TargetsCommand, WhatTheScannersCannotShowIsAFailureAndBadUsageExitsWithTwo) {
    CliRun run = Run("targets --model 52 --media film");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tqx-cli: the scanner offers no film scanning\n");
    run = Run("targets --model 99");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no attached scanner has model code 99"), std::string::npos) << run.err;
    // "paper" is not an accepted media value. Like the stray "extra" argument, it is a usage
    // error.
    EXPECT_EQ(Run("targets --media paper").status, 2);
    EXPECT_EQ(Run("targets extra").status, 2);
    EXPECT_EQ(Run("targets --help").status, 0);
}

TEST_F(TargetsCommand, TheTextsComeFromTheResourceLibraryWhenItIsBesideTheProgram) {
    // Removed first because copy_file, with default options, fails when the target already exists.
    fs::remove(Resources());
    fs::copy_file(TQX_MARKED_RES_PATH, Resources());
    CliRun marked = Run("targets");
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_NE(marked.out.find("Type menu of Opticap 4800 Pro, [res] Reflective:\n"), std::string::npos) << marked.out;
    EXPECT_NE(marked.out.find("      10999  [res] Select Target Data File...\n"), std::string::npos) << marked.out;

    // Its messages too.
    const fs::path registry = stage_->Registry();
    // With the registry moved aside the program cannot start the scanner side. Only then does the
    // message text come from the marked library.
    fs::rename(registry, registry.string() + ".aside");
    CliRun failed = Run("targets");
    EXPECT_EQ(failed.status, 1);
    // rfind from position 0 matches only at the start, so the error must begin with the marked
    // text.
    EXPECT_EQ(failed.err.rfind("[res] Can't find Scanhost32.dll.\n", 0), 0u) << failed.err;
    // And below it, why: the registry it read named no edition.
    EXPECT_NE(failed.err.find("names no driver edition that can be used."), std::string::npos) << failed.err;
    // EXPECT, not ASSERT, above, so this rename back always runs and later tests see the registry
    // again.
    fs::rename(registry.string() + ".aside", registry);

    // With the library gone, the same command must fall back to the program's own texts.
    fs::remove(Resources());
    CliRun own = Run("targets");
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out.find("[res]"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("      10999  Select Target Data File...\n"), std::string::npos) << own.out;
}

// A command's --media or --model is no choice of the desktop program's
// windows: listing commands leave TQX.ini exactly as it was, file and all.
TEST_F(TargetsCommand, ListingCommandsLeaveTheSettingsFileAlone) {
    const fs::path settings = stage_->Program() / "TQX.ini";
    // Settings that name model 60 and reflective media (Media=0), plus a Type choice for each
    // target set.
    const std::string saved = "[Last Scanner]\nModel=60\nMedia=0\n[Target]\nQ60R1 Type=1\nQ60E1E3 Type=0\n";
    // The temporary stream closes at the end of the statement, so the file is complete before stat
    // reads it.
    std::ofstream(settings) << saved;
    struct stat before{};
    ASSERT_EQ(::stat(settings.c_str(), &before), 0);
    for (const char* command : {"scanners", "targets", "targets --media film", "targets --model 52"}) {
        const CliRun run = Run(command);
        EXPECT_EQ(run.status, 0) << command << run.err;
        EXPECT_EQ(testing::SlurpFile(settings), saved) << command;
        struct stat after{};
        ASSERT_EQ(::stat(settings.c_str(), &after), 0);
        // Comparing inode numbers catches a file that was rewritten elsewhere and renamed over
        // this one, even when its bytes match.
        EXPECT_EQ(after.st_ino, before.st_ino) << command << ": the file was replaced";
    }
}

}  // namespace
}  // namespace tqx
