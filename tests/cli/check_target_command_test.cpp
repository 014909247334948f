/*
 * Runs tqx-cli check-target through RunCli on the bundled Q60 targets and on altered copies of one
 * of them, checking exit statuses and the exact text printed. Accepted targets exit 0. Refusals
 * exit 1 with the messages shown, and bad arguments exit 2 with the usage text. Each altered copy
 * is the bundled file read whole, edited in memory, and written to a TempFile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cli_run.h"
#include "reference_test_files.h"

namespace {

using tqx::testing::CliRun;

CliRun CheckTarget(const std::string& arguments) { return tqx::testing::RunCli("check-target " + arguments); }

// The path is wrapped in single quotes, as every path handed to RunCli in this file is.
std::string Bundled(const char* name) { return std::string("'") + TQX_SOURCE_DIR + "/data/Q60/" + name + "'"; }

TEST(CheckTargetCommand, AcceptsATargetForItsMedia) {
    CliRun r = CheckTarget(Bundled("R080311.Q60") + " --media reflective");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("288 entries"), std::string::npos) << r.out;
    // Options may come before the file as well as after it.
    r = CheckTarget("--media film " + Bundled("E080311.Q60"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
}

TEST(CheckTargetCommand, RefusalsShowTheMessageText) {
    // A reflective target checked as film gets the general refusal.
    CliRun r = CheckTarget(Bundled("R080311.Q60") + " --media film");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The selected file is not a valid IT8 target data file.\n");
    r = CheckTarget("/nonexistent/x.Q60 --media reflective");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Can't open the selected file.\n");
}

std::string BundledText(const char* name) {
    std::ifstream in(std::string(TQX_SOURCE_DIR) + "/data/Q60/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only the first occurrence is replaced. If `from` is absent, find returns npos and replace throws
// std::out_of_range.
std::string WithFirst(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// check-target makes the check profile creation makes: what one refuses the
// other refuses, naming the entry at fault, and both read any line ends.
TEST(CheckTargetCommand, RefusesWhatProfileCreationRefusesAndSaysWhere) {
    const std::string good = BundledText("R080311.Q60");
    // Swapping the two column names makes each entry's Lab disagree with its XYZ. The rfind(...,
    // 0) test checks the message only as a prefix, so the digits after "30.4" are not compared.
    const tqx::testing::TempFile swapped(WithFirst(good, "LAB_A\tLAB_B", "LAB_B\tLAB_A"));
    CliRun r = CheckTarget("'" + swapped.path() + "' --media reflective");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("The XYZ and L*a*b* values of the selected target data file do not agree.\n"
                          "Entry A01 (line 15) gives L*a*b* 30.43 3.33 12.41, but its XYZ give 30.4",
                          0),
              0u)
        << r.err;
    // Dropping B05's whole line, CRLF included, leaves B06 where the layout expects B05.
    const tqx::testing::TempFile missing(WithFirst(good, "B05\t19.14\t17.57\t10.44\t48.98\t11.62\t11.62\r\n", ""));
    r = CheckTarget("'" + missing.path() + "' --media reflective");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "The selected file is not a valid IT8 target data file.\n"
              "Entry B06 (line 41) stands where the target's layout has B05.\n");

    std::string crOnly = good;
    // Each CRLF becomes a lone CR, because the LF at at + 1 is erased: "a\r\nb" becomes "a\rb".
    // The search then goes on from the kept CR.
    for (size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at))
        crOnly.erase(at + 1, 1);
    const tqx::testing::TempFile oldMac(crOnly);
    r = CheckTarget("'" + oldMac.path() + "' --media reflective");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("288 entries, other maker"), std::string::npos) << r.out;
}

TEST(CheckTargetCommand, BadUsageExitsWithTwoAndHelpWithZero) {
    // The cases are no arguments, no media, an unknown media, media without a value, two files,
    // and an extra option. Each must exit 2 and show the usage.
    for (const std::string& args : {std::string(""), Bundled("R080311.Q60"), Bundled("R080311.Q60") + " --media paper",
                                    Bundled("R080311.Q60") + " --media", std::string("a b --media film"),
                                    Bundled("R080311.Q60") + " --media film --verbose"}) {
        const CliRun r = CheckTarget(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: tqx-cli check-target"), std::string::npos) << args;
    }
    // Help goes to standard output with status 0 and lists both media.
    const CliRun help = CheckTarget("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--media reflective|film"), std::string::npos);
}

}  // namespace
