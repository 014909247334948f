/*
 * Tests SettingsFile's parsing, lookup and one-line editing of sectioned key=value text, and the
 * profile functions that read and rewrite such a file on disk. Parse keeps the text as given;
 * Value, String and Integer look names up regardless of case, with the first section and key
 * winning; Set edits or adds one line, and Text returns the whole text with everything else kept.
 * The fixtures give each test its own temp folder with a TQX.ini path. The write tests check by
 * inode, mode, link state and folder entries what a write replaced or left. The last test holds
 * Registry::Parse to the same rules.
 */
#include "base/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/registry.h"

namespace {

using tqx::base::SettingsFile;

class TempFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name joins the process id, so the tests of one run never share a folder;
        // TearDown removes it after each test.
        dir_ = std::filesystem::temp_directory_path() /
               ("tqx_settings_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = dir_ / "TQX.ini";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Binary mode, so CR LF and every byte go to disk and come back unchanged.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_, path_;
};

TEST(SettingsFile, KeysWithBlanksAndNamesWithoutRegardToCase) {
    // "Q60R1 Type = 3" is found under "Q60R1 Type": blanks around the name and the value are
    // trimmed, and section and key names match in any case.
    SettingsFile f = SettingsFile::Parse(
        "[Target]\nQ60R1 Type = 3\n[Calibration Time]\n4B17_0003_P=2014 3 9\n[last scanner]\nModel=44\n");
    EXPECT_EQ(f.Integer("Target", "Q60R1 Type"), 3);
    EXPECT_EQ(f.Integer("TARGET", "q60r1 type"), 3);
    EXPECT_EQ(f.String("Calibration Time", "4B17_0003_P"), "2014 3 9");
    EXPECT_EQ(f.Integer("Last Scanner", "Model"), 44);
    // A missing key gives no value; Integer then returns its default, which is 0 when none is
    // given, as for the missing section.
    EXPECT_FALSE(f.Value("Target", "Q60E3 Type"));
    EXPECT_EQ(f.Integer("Target", "Q60E3 Type", 7), 7);
    EXPECT_EQ(f.Integer("Nowhere", "Model"), 0);
}

TEST(SettingsFile, ValuesAreKeptAsWritten) {
    // Only the first '=' splits a line; quotes, ';' and a later '=' stay in the value, and an
    // empty value is present rather than missing.
    SettingsFile f = SettingsFile::Parse("[S]\nquoted=\"a b\"\nsemi=x ; y\nempty=\nequals=a=b\n");
    EXPECT_EQ(f.String("S", "quoted"), "\"a b\"");
    EXPECT_EQ(f.String("S", "semi"), "x ; y");
    EXPECT_EQ(f.String("S", "equals"), "a=b");
    ASSERT_TRUE(f.Value("S", "empty"));
    EXPECT_EQ(*f.Value("S", "empty"), "");
}

TEST(SettingsFile, IntegerReadsTheLeadingNumberOnly) {
    // Integer takes the leading digits: "12abc" gives 12; "abc" and "" give 0, not the default 9,
    // because the key exists; a number past the int range stops at 2147483647.
    SettingsFile f = SettingsFile::Parse("[S]\na=12abc\nb=abc\nc=-5\nd=99999999999999999999\ne=\n");
    EXPECT_EQ(f.Integer("S", "a", 9), 12);
    EXPECT_EQ(f.Integer("S", "b", 9), 0);
    EXPECT_EQ(f.Integer("S", "c", 9), -5);
    EXPECT_EQ(f.Integer("S", "d", 9), 2147483647);
    EXPECT_EQ(f.Integer("S", "e", 9), 0);
}

TEST(SettingsFile, TheFirstOfRepeatedSectionsAndKeysCounts) {
    // Only the first [S] and its first k count, so k=2 and the second section's k=3 are never
    // read.
    SettingsFile f = SettingsFile::Parse("[S]\nk=1\nk=2\n[S]\nk=3\n");
    EXPECT_EQ(f.Integer("S", "k"), 1);
}

TEST(SettingsFile, SetChangesOneLineAndKeepsEverythingElse) {
    const std::string before =
        "; written by hand\n[Last Scanner]\nModel=44\nMedia=1\n\n[Target]\nQ60R1 Type=2\n";
    SettingsFile f = SettingsFile::Parse(before);
    // The existing line is found regardless of case and keeps its spelling "Media". A new key goes
    // after the section's last key, before the blank line. A new section is added at the end after
    // a blank line.
    ASSERT_TRUE(f.Set("last scanner", "MEDIA", "0"));
    EXPECT_EQ(f.Text(), "; written by hand\n[Last Scanner]\nModel=44\nMedia=0\n\n[Target]\nQ60R1 Type=2\n");
    ASSERT_TRUE(f.Set("Last Scanner", "Extra Key", "a b"));
    EXPECT_EQ(f.Text(),
              "; written by hand\n[Last Scanner]\nModel=44\nMedia=0\nExtra Key=a b\n\n[Target]\nQ60R1 Type=2\n");
    ASSERT_TRUE(f.Set("Calibration Time", "2c_R", "2014 3 9"));
    EXPECT_EQ(SettingsFile::Parse(f.Text()).String("Calibration Time", "2c_R"), "2014 3 9");
    const std::string added = "\n[Calibration Time]\n2c_R=2014 3 9\n";
    EXPECT_EQ(f.Text().substr(f.Text().size() - added.size()), added);
}

TEST(SettingsFile, RefusesNamesAndValuesThatWouldBreakTheFile) {
    SettingsFile f = SettingsFile::Parse("[S]\nk=1\n");
    // Each refused Set returns false and leaves the text as it was: a line break in a value, ']'
    // in a section, '=' or a leading '[' in a key, or an empty name.
    EXPECT_FALSE(f.Set("S", "k", "1\n[Evil]"));
    EXPECT_FALSE(f.Set("S]x", "k", "1"));
    EXPECT_FALSE(f.Set("S", "a=b", "1"));
    EXPECT_FALSE(f.Set("S", "", "1"));
    EXPECT_FALSE(f.Set("", "k", "1"));
    EXPECT_FALSE(f.Set("S", "[k", "1"));
    EXPECT_EQ(f.Text(), "[S]\nk=1\n");
}

TEST(SettingsFile, KeepsCrLfAndAMissingFinalLineBreak) {
    // The added line takes the file's CR LF, and no line break is added after the last line x=2.
    SettingsFile f = SettingsFile::Parse("[S]\r\nk=1\r\n[T]\r\nx=2");
    EXPECT_EQ(f.String("S", "k"), "1");
    ASSERT_TRUE(f.Set("S", "j", "5"));
    EXPECT_EQ(f.Text(), "[S]\r\nk=1\r\nj=5\r\n[T]\r\nx=2");
}

TEST(SettingsFile, DamagedTextNeverBreaksReading) {
    const char damaged[] = "[S\0\xff\n=\n==\n[]\nk\n[S]\nk=1\n[";
    // The explicit length keeps the embedded NUL, and sizeof minus one drops the array's
    // terminator. The tail of 100000 unclosed headers must not stop parsing.
    std::string junk(damaged, sizeof damaged - 1);
    junk += std::string(100000, '[');
    SettingsFile f = SettingsFile::Parse(junk);
    EXPECT_EQ(f.String("S", "k", "none"), "1") << "a damaged header names another section";
    // A line without '=' is no key, and "=" lines give no key with an empty name.
    EXPECT_EQ(SettingsFile::Parse("[S]\nk").String("S", "k", "none"), "none");
    EXPECT_TRUE(SettingsFile::Parse("").Text().empty());
    EXPECT_FALSE(SettingsFile::Parse("\n\n=\n").Value("", ""));
}

TEST_F(TempFile, WriteProfileStringCreatesAndThenUpdatesTheFile) {
    // A missing file is created holding just the section and key. The second write replaces the
    // value, and no TQX.ini.new is left beside it.
    ASSERT_TRUE(tqx::base::WriteProfileString(path_, "Calibration Time", "4B17_0003_P", "2014 3 9"));
    EXPECT_EQ(Read(), "[Calibration Time]\n4B17_0003_P=2014 3 9\n");
    ASSERT_TRUE(tqx::base::WriteProfileString(path_, "Calibration Time", "4B17_0003_P", "2015 1 2"));
    EXPECT_EQ(Read(), "[Calibration Time]\n4B17_0003_P=2015 1 2\n");
    EXPECT_EQ(tqx::base::ReadProfileString(path_, "calibration time", "4b17_0003_p"), "2015 1 2");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "TQX.ini.new"));
}

TEST_F(TempFile, MissingOrDirectoryFilesReadAsDefaults) {
    EXPECT_EQ(tqx::base::ReadProfileInt(path_, "Last Scanner", "Model", 5), 5);
    // With a folder at the settings path, reading gives the default and writing fails, leaving the
    // folder in place.
    std::filesystem::create_directories(path_);
    EXPECT_EQ(tqx::base::ReadProfileInt(path_, "Last Scanner", "Model", 5), 5);
    EXPECT_FALSE(tqx::base::WriteProfileString(path_, "Last Scanner", "Model", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(TempFile, AnOversizedFileIsNeitherReadNorRewritten) {
    // kMaxFileBytes of 'x' after a valid section push the file over the limit. Reading gives the
    // default 7 despite k=1, and the failed write leaves the size unchanged.
    std::string big = "[S]\nk=1\n" + std::string(SettingsFile::kMaxFileBytes, 'x');
    Write(big);
    EXPECT_EQ(tqx::base::ReadProfileInt(path_, "S", "k", 7), 7);
    EXPECT_FALSE(tqx::base::WriteProfileString(path_, "S", "k", "2"));
    EXPECT_EQ(std::filesystem::file_size(path_), big.size());
}

TEST(SettingsFileWrite, ALinkedSettingsFileStaysALinkAndOnlyItsTargetChanges) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tqx_settings_link_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "real");
    std::ofstream(dir / "real" / "TQX.ini") << "[Last Scanner]\nModel=44\n";
    std::filesystem::create_symlink(dir / "real" / "TQX.ini", dir / "TQX.ini");
    // Writing through a link keeps the link, adds Media to the target and keeps Model. Its folder
    // holding one entry shows that no temporary was left there.
    ASSERT_TRUE(tqx::base::WriteProfileString(dir / "TQX.ini", "Last Scanner", "Media", "1"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "TQX.ini"));
    EXPECT_EQ(tqx::base::ReadProfileInt(dir / "real" / "TQX.ini", "Last Scanner", "Media"), 1);
    EXPECT_EQ(tqx::base::ReadProfileInt(dir / "real" / "TQX.ini", "Last Scanner", "Model"), 44);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

// What decides whether a write happens, and where it lands.
class SettingsWrite : public TempFile {
protected:
    // lstat, not stat, so a link reports itself and not its target.
    struct stat Stat(const std::filesystem::path& p) const {
        struct stat st{};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st;
    }
    size_t Entries() const {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
    }
};

TEST_F(SettingsWrite, AValueTheFileAlreadyHoldsWritesNothing) {
    Write("[Last Scanner]\nModel = 44\n; the operator's note\n");
    const struct stat before = Stat(path_);
    // The same value, asked for in other case, succeeds without replacing the file (same inode)
    // and keeps its blanks and note. A changed value rewrites the line as "Model=45" without
    // blanks.
    EXPECT_TRUE(tqx::base::WriteProfileString(path_, "last scanner", "MODEL", "44"));
    const struct stat after = Stat(path_);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(Read(), "[Last Scanner]\nModel = 44\n; the operator's note\n");
    ASSERT_TRUE(tqx::base::WriteProfileString(path_, "Last Scanner", "Model", "45"));
    EXPECT_EQ(Read(), "[Last Scanner]\nModel=45\n; the operator's note\n");
}

TEST_F(SettingsWrite, TheFileKeepsItsModeAndAReadOnlyFileIsNotReplaced) {
    Write("[S]\nk=1\n");
    ::chmod(path_.c_str(), 0600);
    // The rewrite keeps mode 0600. At 0444 the write fails with text naming read-only, and
    // content, mode and the folder's single entry stay as they were.
    ASSERT_TRUE(tqx::base::WriteProfileString(path_, "S", "k", "2"));
    EXPECT_EQ(Stat(path_).st_mode & 07777, 0600u);
    ::chmod(path_.c_str(), 0444);
    const tqx::base::Status refused = tqx::base::WriteProfileString(path_, "S", "k", "3");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Failure().Text().find("read-only"), std::string::npos) << refused.Failure().Text();
    EXPECT_EQ(Read(), "[S]\nk=2\n");
    EXPECT_EQ(Stat(path_).st_mode & 07777, 0444u);
    EXPECT_EQ(Entries(), 1u) << "a temporary was left";
}

TEST_F(SettingsWrite, ALinkIsWrittenThroughOnlyToASettingsFileOfOurs) {
    const std::filesystem::path other = dir_ / "hosts";
    const std::string hosts = "127.0.0.1 localhost\n::1 localhost\n";
    std::ofstream(other) << hosts;
    std::filesystem::create_symlink(other, path_);
    // A link whose target is not settings text is refused; the target keeps its lines and the link
    // stays.
    EXPECT_FALSE(tqx::base::WriteProfileString(path_, "Target", "Q60R1 Type", "1"));
    EXPECT_EQ(Read(), hosts);
    EXPECT_TRUE(std::filesystem::is_symlink(path_));

    // A settings file, but another user's.
    std::ofstream(other, std::ios::trunc) << "[Target]\nQ60R1 Type=0\n";
    // A different owner id for the target: a settings file owned by someone else is refused as
    // well.
    ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(tqx::base::WriteProfileString(path_, "Target", "Q60R1 Type", "1"));
    EXPECT_EQ(Read(), "[Target]\nQ60R1 Type=0\n");

    // A dangling link creates nothing where it points.
    std::filesystem::remove(path_);
    // The link is made before the folder it points into exists, so the write refuses and creates
    // no file at its target.
    std::filesystem::create_symlink(dir_ / "elsewhere" / "made.ini", path_);
    std::filesystem::create_directories(dir_ / "elsewhere");
    EXPECT_FALSE(tqx::base::WriteProfileString(path_, "Target", "Q60R1 Type", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere" / "made.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
}

TEST(SettingsFile, OnlyProfileTextIsWellFormed) {
    // Empty text, comments, blank lines, CR LF, blanks around '=' and text after a header's ']'
    // are well formed. A line that is no header, comment or key, a NUL byte, or script lines are
    // not.
    EXPECT_TRUE(SettingsFile::Parse("").WellFormed());
    EXPECT_TRUE(SettingsFile::Parse("; note\n\n[S]\r\nk = v\n[T] trailing\n").WellFormed());
    EXPECT_FALSE(SettingsFile::Parse("[S]\nk=1\njust words\n").WellFormed());
    EXPECT_FALSE(SettingsFile::Parse(std::string("[S]\nk=\0\n", 7)).WellFormed());
    EXPECT_FALSE(SettingsFile::Parse("#!/bin/sh\nrm -rf x\n").WellFormed());
}

// The registry is read by the same parser: where the two readers once
// differed ("#" lines, a header with text after its "]", vertical blanks),
// both now follow the profile functions' rule.
TEST(SettingsFile, TheRegistryReadsByTheSameRule) {
    // In both parsers a '#' line is a key named "#k", a ';' line is a comment, text after a
    // header's ']' is ignored, and vertical tab and form feed around a value are trimmed.
    const std::string text =
        "# InstallPath=/commented\n[Software\\A] old\nInstallPath=\v/opt/a\f\n#k=hash\n;k2=semi\n[B\\]\nx=1\n";
    const SettingsFile settings = SettingsFile::Parse(text);
    const tqx::base::Registry registry = tqx::base::Registry::Parse(text);
    EXPECT_EQ(settings.String("Software\\A", "InstallPath"), "/opt/a");
    EXPECT_EQ(registry.Value("Software\\A", "InstallPath").value_or("?"), "/opt/a");
    EXPECT_EQ(settings.String("Software\\A", "#k"), "hash");
    EXPECT_EQ(registry.Value("Software\\A", "#k").value_or("?"), "hash");
    EXPECT_FALSE(settings.Value("Software\\A", ";k2"));
    EXPECT_FALSE(registry.Value("Software\\A", ";k2"));
    // SettingsFile keeps the trailing backslash in "B\\", while the registry also finds that
    // section as "B".
    EXPECT_EQ(settings.SectionNames(), (std::vector<std::string>{"Software\\A", "B\\"}));
    EXPECT_EQ(registry.Value("B", "x").value_or("?"), "1") << "a key's trailing \\ is no part of its name";
}

}  // namespace
