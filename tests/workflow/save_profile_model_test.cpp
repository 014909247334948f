// The save dialog: names to ".icm" paths, the installed profiles' list from
// the colour-matching records, the folder rule, and every way OK stays.
#include "workflow/save_profile_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "recording_operator.h"
#include "base/string_table.h"
#include "installed_profiles.h"

namespace tqx::workflow {
namespace {

namespace fs = std::filesystem;

// A 128-byte ICC header with the fields the test reads.
void WriteHeader(const fs::path& file, const char* deviceClass, const char* space, uint32_t model, uint32_t film,
                 size_t length = icc_header::kSize) {
    // The header starts zero-filled, so every field the test leaves alone reads as zero; the model
    // and attributes words are written most significant byte first.
    std::array<uint8_t, icc_header::kSize> h{};
    std::memcpy(h.data() + icc_header::kDeviceClass, deviceClass, 4);
    std::memcpy(h.data() + icc_header::kColourSpace, space, 4);
    for (int i = 0; i < 4; ++i) {
        // Example: model 0x2C puts the bytes 00 00 00 2C at kDeviceModel.
        h[icc_header::kDeviceModel + size_t(i)] = uint8_t(model >> (24 - 8 * i));
        h[icc_header::kAttributesLow + size_t(i)] = uint8_t(film >> (24 - 8 * i));
    }
    // A length below kSize writes a truncated header for the not-a-profile cases.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(h.data()), std::streamsize(length));
}

// Each test gets its own empty folder under the temp directory, named after the test, so tests
// never see each other's files.
class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tqx_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes whatever an interrupted earlier run left behind before the folder is created
        // again.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Types both texts into the fixture's dialog and presses OK; nullopt means the dialog stays,
    // with the reason recorded in op.
    std::optional<engine::SaveProfileAnswer> Ok(const std::string& name, const std::string& description = "Flatbed") {
        dialog.SetFileNameText(name);
        dialog.SetDescriptionText(description);
        return dialog.Ok(op);
    }

    fs::path folder;
    // The owner's identity code 0x2C is what the headers below must carry for a file to count as
    // this scanner's own.
    ProfileOwner owner{engine::ScannerIdentity{0x2C, 0, false}, false, 0, false};
    // Starts in an empty folder; tests that need the temp folder build their own model d on it.
    SaveProfileModel dialog{fs::path{}, owner};
    testing::RecordingOperator op;
};

TEST(ProfileName, ExtensionBecomesIcmAndOnlyAbsoluteNamesLeaveTheFolder) {
    // The last extension is replaced, not appended to, so ".old" stays in the name.
    EXPECT_EQ(ProfileFileName("MyScanner"), "MyScanner.icm");
    EXPECT_EQ(ProfileFileName("MyScanner.old.icc"), "MyScanner.old.icm");
    EXPECT_EQ(ProfilePath("/profiles/a", "/cur"), fs::path("/profiles/a.icm"));
    EXPECT_EQ(ProfilePath("sub/a", "/cur"), fs::path("/cur/sub/a.icm"));
    // A dot in a folder name is no extension.
    EXPECT_EQ(ProfilePath("/home/me/.local/icc/a", "/cur"), fs::path("/home/me/.local/icc/a.icm"));
}

TEST(ProfileName, DescriptionKeepsRoomForThePresentSuffixInThirtySixBytes) {
    // 26 description bytes plus the 10-byte suffix make exactly 36.
    EXPECT_EQ(kDescriptionMaxBytes + std::strlen(" / present"), 36u);
    EXPECT_EQ(LimitDescription(std::string(40, 'x')), std::string(26, 'x'));
    // Never half a character: 25 bytes and a two-byte letter at 25-26.
    EXPECT_EQ(LimitDescription(std::string(25, 'x') + "\xC3\xA9zz"), std::string(25, 'x'));
}

TEST(InstalledProfiles, TitlesComeFromThePathAtByte192OfEach448ByteRecord) {
    // The records are zeroed, so each path ends at the first zero byte after it unless it fills
    // its record.
    std::vector<uint8_t> records(3 * kProfileRecordSize, 0);
    auto put = [&](int i, const std::string& path) {
        std::memcpy(records.data() + size_t(i) * kProfileRecordSize + kProfileRecordPathOffset, path.data(),
                    path.size());
    };
    put(0, "/usr/share/icc/zeta.v2.icm");
    put(1, "C:\\WINDOWS\\COLOR\\Alpha.icm");
    // A path that fills the record to its end without a terminating zero.
    put(2, std::string("/").append(kProfileRecordSize - kProfileRecordPathOffset - 1, 'm'));
    // Titles come back in sorted order with the folder and the last extension removed; backslashes
    // separate folders too.
    std::vector<std::string> names = InstalledProfileNames(records.data(), 3);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Alpha");
    // The unterminated path is read to the record's end: 448 - 192 = 256 bytes, minus the leading
    // slash, leaves 255 characters.
    EXPECT_EQ(names[1].size(), kProfileRecordSize - kProfileRecordPathOffset - 1);
    EXPECT_EQ(names[2], "zeta.v2");
    // A null table or a negative count yields no names.
    EXPECT_TRUE(InstalledProfileNames(nullptr, 5).empty());
    EXPECT_TRUE(InstalledProfileNames(records.data(), -1).empty());
}

TEST_F(SaveDialog, EmptyNameOrDescriptionStaysWithMessage2015) {
    // Either empty text is refused with the same message, once per press.
    EXPECT_FALSE(Ok("a", ""));
    EXPECT_FALSE(Ok("", "Flatbed"));
    EXPECT_EQ(op.MessageIds(),
              (std::vector<int>{base::msg::kEnterNameAndDescription, base::msg::kEnterNameAndDescription}));
}

TEST_F(SaveDialog, ANewFileIsAcceptedInTheCurrentFolder) {
    SaveProfileModel d{folder, owner};
    d.SetFileNameText("MyScanner");
    d.SetDescriptionText("Flatbed");
    auto answer = d.Ok(op);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Path(), folder / "MyScanner.icm");
    EXPECT_EQ(answer->description, "Flatbed");
    EXPECT_TRUE(answer->isNew);
    EXPECT_TRUE(op.questions.empty());
}

// The list offers the installed present profiles too; neither one of them
// nor a name that leaves the folder, breaks a line or is only blanks is
// taken, and nothing is asked about overwriting before that.
TEST_F(SaveDialog, NamesOfNoFileOfTheirOwnStayWithTheirReason) {
    SaveProfileModel d{folder, owner};
    // A file of this scanner whose name ends in "_present"; both its bare name and its ".icc"
    // spelling are refused.
    WriteHeader(folder / "sm2Crk_present.icm", "scnr", "RGB ", 0x2C, 0);
    const struct {
        const char* typed;
        int message;
    } cases[] = {
        {"sm2Crk_present", base::msg::kProfileNameIsPresent},
        {"sm2Crk_present.icc", base::msg::kProfileNameIsPresent},
        {"../x", base::msg::kProfileNameLeavesFolder},
        {"a\nb", base::msg::kProfileNameControl},
        {"   ", base::msg::kProfileNameBlank},
        {"sub/", base::msg::kProfileNameFolder},
    };
    // Only the messages are cleared, so the final check covers questions from every case.
    for (const auto& c : cases) {
        op.messages.clear();
        d.SetFileNameText(c.typed);
        d.SetDescriptionText("Flatbed");
        EXPECT_FALSE(d.Ok(op)) << c.typed;
        EXPECT_EQ(op.MessageIds(), std::vector<int>{c.message}) << c.typed;
    }
    EXPECT_TRUE(op.questions.empty());
    // The "../x" case must leave no file in the parent folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.icm"));
}

TEST_F(SaveDialog, OverwritingAskesFirstAndNoStays) {
    const fs::path file = folder / "a.icm";
    WriteHeader(file, "scnr", "RGB ", 0x2C, 0);
    // The first press answers no to the overwrite question, and the second answers yes.
    op.answerYes = false;
    EXPECT_FALSE(Ok(file.string()));
    ASSERT_EQ(op.questions.size(), 1u);
    EXPECT_EQ(op.questions[0].id, base::msg::kFileExistsOverwrite);
    // The question names the full path of the file to be replaced.
    EXPECT_NE(op.questions[0].text.find(file.string()), std::string::npos);
    op.answerYes = true;
    auto answer = Ok(file.string());
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->isNew);
}

TEST_F(SaveDialog, AProfileOfAnotherMediaDeviceOrScannerIsRefusedWith2017) {
    struct Case {
        const char* cls;
        const char* space;
        uint32_t model;
        uint32_t film;
    };
    // Each case differs from the owner in one field: device class, colour space, attributes word
    // or device model.
    for (const Case& c : {Case{"mntr", "RGB ", 0x2C, 0}, Case{"scnr", "CMYK", 0x2C, 0}, Case{"scnr", "RGB ", 0x2C, 1},
                          Case{"scnr", "RGB ", 0x2D, 0}}) {
        const fs::path file = folder / "other.icm";
        WriteHeader(file, c.cls, c.space, c.model, c.film);
        op.messages.clear();
        EXPECT_FALSE(Ok(file.string())) << c.cls << c.model;
        ASSERT_EQ(op.MessageIds(), std::vector<int>{base::msg::kFileOfOtherScanner});
        // A refused file does not leave the name counted as new.
        EXPECT_FALSE(dialog.IsNew());
    }
}

TEST_F(SaveDialog, ItsOwnProfilesOfTheOlderGenerationMayBeReplaced) {
    // The builder writes code x 65536 + variant; the older identification
    // is the code alone. Both belong to this scanner.
    for (uint32_t model : {0x2Cu, 0x2Cu << 16}) {
        // 0x2C << 16 is the code times 65536 with variant 0; the plain 0x2C is the older form.
        WriteHeader(folder / "own.icm", "scnr", "RGB ", model, 0);
        EXPECT_TRUE(Ok((folder / "own").string())) << model;
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST(ProfileOwnerModel, TwoModesAndTheNewGenerationChangeTheIdentification) {
    // Expected values: 0x2C + 256 in the first case; in the new-generation case code 0x4B17 sits
    // above variant 3, giving 0x4B170003; the plain case keeps 0x2C.
    EXPECT_EQ(OwnerDeviceModel(ProfileOwner{engine::ScannerIdentity{0x12C, 0, false}, true, 1, false}), 0x2Cu + 256u);
    EXPECT_EQ(OwnerDeviceModel(ProfileOwner{engine::ScannerIdentity{0x4B17, 3, true}, false, 0, true}), 0x4B170003u);
    EXPECT_EQ(OwnerDeviceModel(ProfileOwner{engine::ScannerIdentity{0x2C, 0, false}, false, 0, false}), 0x2Cu);
}

// Yes to replacing a file that is no profile never ends without a word.
TEST_F(SaveDialog, AShortFileADirectoryOrAPipeStaysAndIsSaidToBeNoProfile) {
    // 60 bytes is shorter than the 128-byte header.
    WriteHeader(folder / "short.icm", "scnr", "RGB ", 0x2C, 0, 60);
    fs::create_directory(folder / "dir.icm");
    // Opening a FIFO for reading blocks until a writer opens it, so this case hangs if the file is
    // read like a regular one.
    ASSERT_EQ(mkfifo((folder / "pipe.icm").c_str(), 0600), 0);
    for (const char* name : {"short", "dir", "pipe"}) {
        EXPECT_FALSE(Ok((folder / name).string())) << name;
        EXPECT_FALSE(dialog.IsNew());
    }
    EXPECT_EQ(op.MessageIds(), std::vector<int>(3, base::msg::kNotAProfile));
    // All three files exist, so each press asks about overwriting before it reports kNotAProfile.
    EXPECT_EQ(op.questions.size(), 3u);
}

TEST_F(SaveDialog, AFolderOf256CharactersIsRefusedWith2016AndAShorterOneClearsTheTexts) {
    SaveProfileModel d{folder, owner};
    // A slash plus 255 characters is 256 characters, one too many, and the current folder stays as
    // it was.
    EXPECT_FALSE(d.FolderChosen(std::string("/").append(255, 'f'), op));
    EXPECT_EQ(op.MessageIds(), std::vector<int>{base::msg::kFolderPathTooLong});
    EXPECT_EQ(d.CurrentFolder(), folder);

    d.SetFileNameText("a");
    d.SetDescriptionText("b");
    const std::string longest = std::string("/").append(254, 'f');
    // 255 characters with a trailing slash: the slash is dropped and the folder is accepted.
    EXPECT_TRUE(d.FolderChosen(longest + "/", op));
    EXPECT_EQ(d.CurrentFolder(), fs::path(longest));
    // The texts are checked after the file list is refilled, here with no entries.
    d.FillFileNames(nullptr, 0);
    EXPECT_TRUE(d.FileNameText().empty());
    EXPECT_TRUE(d.DescriptionText().empty());
}

}  // namespace
}  // namespace tqx::workflow
