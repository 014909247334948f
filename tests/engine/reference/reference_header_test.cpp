/*
 * Tests the quick header checks on target data files. CheckTargetDataFile compares the signature's
 * version digit with the media. PreparseTargetData and UpdateKodakFlag must refuse a FIFO or a
 * device. UpdateKodakFlag decides from the header's maker line whether the target is Kodak's. Each
 * case writes a small TempFile and runs the function on it; a Failure id of 0 marks an accepted
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/reference/reference_data.h"
#include "recording_operator.h"
#include "reference_test_files.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

using testing::TempFile;

TEST(CheckTargetDataFile, VersionDigitMustMatchTheMedia) {
    TempFile reflective("IT8.7/2\r\nORIGINATOR\t\"x\"\r\n");
    TempFile film("IT8.7/1\r\nORIGINATOR\t\"x\"\r\n");
    // IT8.7/2 passes only for reflective media (forFilm false) and IT8.7/1 only for film; each
    // mismatch is reported as an invalid target file, not as a file that cannot be opened.
    EXPECT_EQ(CheckTargetDataFile(reflective.path(), false).Failure().id, 0);
    EXPECT_EQ(CheckTargetDataFile(reflective.path(), true).Failure().id, base::msg::kInvalidTargetFile);
    EXPECT_EQ(CheckTargetDataFile(film.path(), true).Failure().id, 0);
    EXPECT_EQ(CheckTargetDataFile(film.path(), false).Failure().id, base::msg::kInvalidTargetFile);
}

TEST(CheckTargetDataFile, RejectsFilesWithoutTheSignature) {
    // The signature is matched case-sensitively and must carry its version digit, so an empty
    // file, a bare prefix, lower case or another standard's signature are all refused.
    for (const char* text : {"", "IT8", "IT8.7/", "it8.7/2", "CGATS.17\r\n"}) {
        TempFile file(text);
        EXPECT_EQ(CheckTargetDataFile(file.path(), false).Failure().id, base::msg::kInvalidTargetFile) << text;
    }
    EXPECT_EQ(CheckTargetDataFile("/nonexistent/target.Q60", false).Failure().id, base::msg::kCannotOpenFile);
}

TEST(CheckTargetDataFile, ARefusalCarriesTheMessageTheOperatorSees) {
    testing::RecordingOperator op;
    TempFile film("IT8.7/1\r\n");
    const std::vector<std::pair<std::string, bool>> checks = {
        {film.path(), false}, {"/nonexistent/target.Q60", false}, {film.path(), true}};
    for (const auto& [file, forFilm] : checks) op.Show(CheckTargetDataFile(file, forFilm));
    // Of the three checks only the first two are refused, so two messages are recorded in call
    // order; the film file checked for film passes and adds none.
    ASSERT_EQ(op.MessageIds(), (std::vector<int>{2012, 2013}));
    EXPECT_EQ(op.messages[0].text, "The selected file is not a valid IT8 target data file.");
    EXPECT_EQ(op.messages[1].text, "Can't open the selected file.");
}

// Opening a FIFO would wait for a writer; a device is no data file.
TEST(CheckTargetDataFile, RefusesAFifoOrADeviceWithoutWaitingForIt) {
    // The pid in the name keeps test processes running at once from sharing one FIFO.
    const std::string fifo = std::filesystem::temp_directory_path() / ("tqx_fifo_" + std::to_string(getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {fifo, std::string("/dev/zero")}) {
        EXPECT_EQ(CheckTargetDataFile(file, false).Failure().id, base::msg::kCannotOpenFile) << file;
        NeutralTable neutrals{};
        MeasurementTable measurements{};
        EXPECT_EQ(PreparseTargetData(file, 16, neutrals, measurements).Failure().id, base::msg::kCannotOpenFile);
        // Unlike the missing file, which hands back the previous flag, a FIFO or device gives
        // false.
        EXPECT_FALSE(UpdateKodakFlag(file, false));
    }
    std::filesystem::remove(fifo);
}

TEST(UpdateKodakFlag, FollowsTheMakerLine) {
    TempFile kodak("IT8.7/2\r\nMANUFACTURER\t\"Eastman Kodak Company\"\r\n");
    TempFile other("IT8.7/2\r\nMANUFACTURER\t\"LaserSoft Imaging AG\"\r\n");
    TempFile noMaker("IT8.7/2\r\nORIGINATOR\t\"Eastman Kodak Company\"\r\n");
    // Kodak appears 40 blanks into the maker value, too far in to be matched.
    TempFile farAway("IT8.7/2\r\nMANUFACTURER\t\"" + std::string(40, ' ') + "Kodak\"\r\n");
    // MANUFACTURE is still taken as a maker line, since a file with no maker line gives true, and
    // the lower-case kodak in it does not match.
    TempFile lowerCase("IT8.7/2\r\nMANUFACTURE\t\"kodak\"\r\n");
    // The maker line starts past the first 520 bytes, outside the part searched, so the file reads
    // like one that names no maker.
    TempFile beyondHeader("IT8.7/2\r\n" + std::string(520, ' ') + "MANUFACTURER\t\"Other\"\r\n");
    TempFile empty("");
    for (bool previous : {false, true}) {
        EXPECT_TRUE(UpdateKodakFlag(kodak.path(), previous));
        EXPECT_FALSE(UpdateKodakFlag(other.path(), previous));
        // With no maker line the flag is set, and an empty file is treated the same way.
        EXPECT_TRUE(UpdateKodakFlag(noMaker.path(), previous));
        EXPECT_FALSE(UpdateKodakFlag(farAway.path(), previous));
        EXPECT_FALSE(UpdateKodakFlag(lowerCase.path(), previous));
        EXPECT_TRUE(UpdateKodakFlag(beyondHeader.path(), previous));
        EXPECT_TRUE(UpdateKodakFlag(empty.path(), previous));
        // Only a file that cannot be opened leaves the previous flag as it was, which is why both
        // values of previous are run.
        EXPECT_EQ(UpdateKodakFlag("/nonexistent/target.Q60", previous), previous);
    }
}

}  // namespace
}  // namespace tqx::engine
