// Installed input profiles as the save dialog asks for them: a colour
// directory with the builder's profiles of two scanners that differ only in
// the model variant, for both media, beside foreign, altered and broken files.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "colour_folder.h"
#include "vtxcms_library.h"

namespace {

namespace fs = std::filesystem;
using colour_folder::Scanner;

// Both scanners share the code 0x4B17 and differ only in the variant, so a match has to look at
// both halves of the model.
constexpr Scanner kScannerA{0x4B17, 0x0003};
constexpr Scanner kScannerB{0x4B17, 0x0000};
// These are the media values handed to enumeration; the list test shows that 2 and -1 match
// nothing.
constexpr int32_t kReflective = 0;
constexpr int32_t kFilm = 1;

// The whole file is read as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the first size bytes are written, which is how the suite makes truncated and empty copies
// of a profile.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(size));
}

// A copy of a builder profile with four header bytes replaced.
void WriteAltered(const fs::path& from, const fs::path& to, size_t offset, const char* bytes) {
    auto file = ReadFile(from);
    std::memcpy(file.data() + offset, bytes, 4);
    WriteFile(to, file, file.size());
}

// Counts the entries of /proc/self/fd, which include the descriptor the iterator itself holds; two
// counts taken the same way cancel that out.
int OpenDescriptors() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

class VtxcmsEnumeration : public testing::Test {
protected:
    // The folder is built once for the whole suite. For each scanner, medium and present flag, a
    // builder profile is written as tag_r or tag_t, with an optional _present, plus .icm, which
    // gives eight profiles. Decoys copied from a_r.icm are then added beside them.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<colour_folder::TemporaryFolder>("vtxcms_enum");
        const fs::path& dir = folder_->path();
        ProfgenLibrary builder;
        for (const auto& [scanner, tag] : {std::pair{kScannerA, "a"}, std::pair{kScannerB, "b"}})
            for (int32_t film : {0, 1})
                for (int32_t present : {0, 1}) {
                    const std::string name =
                        std::string(tag) + (film ? "_t" : "_r") + (present ? "_present" : "") + ".icm";
                    ASSERT_TRUE(colour_folder::WriteBuilderProfile(builder, dir / name, scanner, film, present));
                }
        AddForeignAndBrokenFiles(dir, dir / "a_r.icm");
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Each decoy breaks one rule. They cover name case, extension, one ICC header field each
    // (device class at 12, manufacturer at 48, creator at 80, and four bytes at 60), truncation, a
    // foreign sRGB profile, a directory, a FIFO, a dangling link, an unreadable file and path
    // length.
    static void AddForeignAndBrokenFiles(const fs::path& dir, const fs::path& profile) {
        colour_folder::Duplicate(profile, dir / "UPPER.ICC");
        colour_folder::Duplicate(profile, dir / "a_r.txt");
        colour_folder::Duplicate(profile, dir / "noextension");
        WriteAltered(profile, dir / "other_class.icm", 12, "mntr");
        WriteAltered(profile, dir / "other_maker.icm", 48, "ACME");
        WriteAltered(profile, dir / "other_creator.icm", 80, "lcms");
        WriteAltered(profile, dir / "other_media.icm", 60, "\0\0\0\2");
        const auto bytes = ReadFile(profile);
        WriteFile(dir / "cut.icm", bytes, 200000);
        WriteFile(dir / "cut_header.icm", bytes, 100);
        WriteFile(dir / "empty.icc", bytes, 0);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsSaveProfileToFile(srgb, (dir / "srgb.icc").c_str());
        cmsCloseProfile(srgb);
        fs::create_directories(dir / "x.icc");
        colour_folder::Duplicate(profile, dir / "x.icc" / "inside.icm");
        mkfifo((dir / "pipe.icc").c_str(), 0600);
        fs::create_symlink(dir / "gone.icm", dir / "dangling.icm");
        fs::copy_file(profile, dir / "locked.icm");
        // With no permissions the copy cannot be read unless the process runs as the superuser,
        // which the list test checks through LockedFileIsReadable.
        fs::permissions(dir / "locked.icm", fs::perms::none);
        // Full paths of exactly the field's room (with its NUL) and one more.
        const size_t room = vtxcms::kRecPathSize - 1 - dir.string().size() - 1;
        // The path is dir, then '/', then the name. With room - 4 'f's plus ".icm" the name has
        // room characters, so the path fills kRecPathSize - 1 bytes and exactly fits with its NUL.
        // The 'g' name is one byte longer and must be left out.
        colour_folder::Duplicate(profile, dir / (std::string(room - 4, 'f') + ".icm"));
        colour_folder::Duplicate(profile, dir / (std::string(room - 3, 'g') + ".icm"));
    }

    // Each test gets its own library object initialised on the shared folder; a failed ASSERT here
    // stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(vtx_.Loaded()) << vtx_.library.Path();
        ASSERT_NE(vtx_.initialize(Dir().c_str(), 0), 0);
    }
    void TearDown() override {
        // terminate is called only when the entries were bound; if the library failed to load,
        // terminate is a null pointer.
        if (vtx_.Loaded()) vtx_.terminate();
    }

    static const fs::path& Dir() { return folder_->path(); }
    // The names are taken by value, given the folder prefix and sorted, so they compare equal to
    // the paths enumeration returns in sorted order.
    static std::vector<std::string> InDir(std::vector<std::string> names) {
        for (auto& name : names) name = (Dir() / name).string();
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool LockedFileIsReadable() { return access((Dir() / "locked.icm").c_str(), R_OK) == 0; }

    VtxcmsLibrary vtx_;
    static std::unique_ptr<colour_folder::TemporaryFolder> folder_;
};

// The static member is defined outside the class. It lives from SetUpTestSuite to
// TearDownTestSuite, so every test shares one folder.
std::unique_ptr<colour_folder::TemporaryFolder> VtxcmsEnumeration::folder_;

// For scanner A and reflective media, only these files match. UPPER.ICC shows the extension is
// matched regardless of case. The wrong extension, the altered headers, the truncated copies,
// sRGB, the subdirectory's file, the FIFO, the dangling link and the overlong 'g' path are all
// excluded.
TEST_F(VtxcmsEnumeration, ListsExactlyTheProfilesOfTheScannerAndMedia) {
    std::vector<std::string> reflectiveA = {"UPPER.ICC", "a_r.icm", "a_r_present.icm"};
    // This is the same 'f' name length as room - 4 in AddForeignAndBrokenFiles, written out from
    // kRecPathSize and the folder length.
    reflectiveA.push_back(std::string(vtxcms::kRecPathSize - 1 - Dir().string().size() - 5, 'f') + ".icm");
    if (LockedFileIsReadable()) reflectiveA.push_back("locked.icm");  // the superuser reads it anyway
    EXPECT_EQ(vtx_.Paths(kScannerA.code, kScannerA.variant, kReflective), InDir(reflectiveA));
    EXPECT_EQ(vtx_.Paths(kScannerA.code, kScannerA.variant, kFilm), InDir({"a_t.icm", "a_t_present.icm"}));
    EXPECT_EQ(vtx_.Paths(kScannerB.code, kScannerB.variant, kReflective), InDir({"b_r.icm", "b_r_present.icm"}));
    EXPECT_EQ(vtx_.Paths(kScannerB.code, kScannerB.variant, kFilm), InDir({"b_t.icm", "b_t_present.icm"}));
    // A code one above the scanners' code matches nothing, even with a variant that exists.
    EXPECT_TRUE(vtx_.Paths(0x4B18, 0x0003, kReflective).empty());
    EXPECT_TRUE(vtx_.Paths(kScannerA.code, kScannerA.variant, 2).empty());
    EXPECT_TRUE(vtx_.Paths(kScannerA.code, kScannerA.variant, -1).empty());
}

TEST_F(VtxcmsEnumeration, RecordsDescribeTheProfile) {
    const uint8_t* list = nullptr;
    // Sorted order puts b_t.icm first, so the first record of the two describes it.
    ASSERT_EQ(vtx_.enumerate(&list, 0, kScannerB.code, kScannerB.variant, 0, kFilm), 2);
    const uint8_t* record = list;  // b_t.icm
    EXPECT_STREQ(reinterpret_cast<const char*>(record + vtxcms::kRecDescription), "test profile");
    // Twenty bytes are compared as one string, spaces included, so no terminator is expected
    // inside the class field or the four-byte fields after it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + vtxcms::kRecDeviceClass), 20),
              std::string("scnrRGB Lab VLTOVLTO"));
    uint32_t model = 0, media = 0;
    std::memcpy(&model, record + vtxcms::kRecDeviceModel, 4);
    std::memcpy(&media, record + vtxcms::kRecMedia, 4);
    // The model holds the code in its high 16 bits and the variant in its low 16 bits (0x4B17 and
    // 0 give 0x4B170000), read here in host byte order.
    EXPECT_EQ(model, 0x4B170000u);
    EXPECT_EQ(media, vtxcms::kMediaFilm);
    uint16_t year = 0;
    std::memcpy(&year, record + vtxcms::kRecCreated, 2);
    EXPECT_GE(year, 2024);
    // Counting 24 zero bytes between kRecReserved and kRecPath checks that the whole reserved span
    // is cleared.
    EXPECT_EQ(std::count(record + vtxcms::kRecReserved, record + vtxcms::kRecPath, 0), 24);

    uint8_t info[vtxcms::kRecordSize];
    // profileInfo fills the same record layout, so it must match the enumeration record byte for
    // byte.
    ASSERT_EQ(vtx_.profileInfo((Dir() / "b_t.icm").c_str(), info), 1);
    EXPECT_EQ(std::memcmp(info, record, vtxcms::kRecordSize), 0);
}

TEST_F(VtxcmsEnumeration, ProfileInfoDescribesForeignProfilesAndRefusesOtherFiles) {
    uint8_t info[vtxcms::kRecordSize];
    // Profiles from other makers are still described; the check covers only the class and
    // colour-space bytes.
    ASSERT_EQ(vtx_.profileInfo((Dir() / "srgb.icc").c_str(), info), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info + vtxcms::kRecDeviceClass), 8), "mntrRGB ");
    // These are a directory, a FIFO, a header cut to 100 bytes, an empty file and a dangling link,
    // and none of them yields a record.
    for (const char* name : {"x.icc", "pipe.icc", "cut_header.icm", "empty.icc", "dangling.icm"})
        EXPECT_EQ(vtx_.profileInfo((Dir() / name).c_str(), info), 0) << name;
    EXPECT_EQ(vtx_.profileInfo(nullptr, info), 0);
}

TEST_F(VtxcmsEnumeration, EachCallReplacesTheList) {
    const uint8_t* first = nullptr;
    ASSERT_EQ(vtx_.enumerate(&first, 0, kScannerA.code, kScannerA.variant, 0, kFilm), 2);
    // The first list is read before the next call, because that call replaces it.
    EXPECT_EQ(VtxcmsLibrary::PathsOf(first, 2), InDir({"a_t.icm", "a_t_present.icm"}));
    const uint8_t* second = nullptr;
    ASSERT_EQ(vtx_.enumerate(&second, 0, kScannerB.code, kScannerB.variant, 0, kReflective), 2);
    EXPECT_EQ(VtxcmsLibrary::PathsOf(second, 2), InDir({"b_r.icm", "b_r_present.icm"}));
    // A null out pointer still gets the count.
    EXPECT_EQ(vtx_.enumerate(nullptr, 0, kScannerB.code, kScannerB.variant, 0, kFilm), 2);

    // After terminate nothing is remembered, and initialising again on the same folder restores
    // both film profiles of scanner B.
    vtx_.terminate();
    EXPECT_TRUE(vtx_.Paths(kScannerB.code, kScannerB.variant, kFilm).empty());
    ASSERT_NE(vtx_.initialize(Dir().c_str(), 0), 0);
    EXPECT_EQ(vtx_.Paths(kScannerB.code, kScannerB.variant, kFilm).size(), 2u);
}

// Thread 0 reinitialises on every pass while three threads enumerate. Each enumeration must still
// see exactly the two b_t profiles, so initialisation and enumeration cannot interleave inside the
// library. Each slot of wrong is written by one thread only.
TEST_F(VtxcmsEnumeration, CallsFromSeveralThreadsTakeTurns) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t, &wrong] {
            for (int i = 0; i < 10; ++i) {
                if (t == 0) vtx_.initialize(Dir().c_str(), 0);
                wrong[t] += vtx_.enumerate(nullptr, 0, kScannerB.code, kScannerB.variant, 0, kFilm) != 2;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(VtxcmsEnumeration, ThousandsOfFilesEnumerateAndCloseEveryFile) {
    colour_folder::TemporaryFolder many("vtxcms_many");
    constexpr int kProfiles = 1500, kOthers = 500;
    for (int i = 0; i < kProfiles; ++i)
        colour_folder::Duplicate(Dir() / "a_t.icm", many.path() / std::string("p").append(std::to_string(i)).append(".icm"));
    // 500 small text files named .icc, each of which has to be opened and rejected.
    for (int i = 0; i < kOthers; ++i) std::ofstream(many.path() / std::string("o").append(std::to_string(i)).append(".icc")) << "not a profile";
    // This initialisation replaces the fixture's folder; TearDown still terminates once.
    ASSERT_NE(vtx_.initialize(many.path().c_str(), 0), 0);

    const int descriptors = OpenDescriptors();
    const auto paths = vtx_.Paths(kScannerA.code, kScannerA.variant, kFilm);
    // An equal descriptor count before and after shows every file opened during enumeration was
    // closed.
    EXPECT_EQ(OpenDescriptors(), descriptors);
    ASSERT_EQ(paths.size(), static_cast<size_t>(kProfiles));
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(paths.front(), (many.path() / "p0.icm").string());
}

}  // namespace
