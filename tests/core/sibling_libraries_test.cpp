// Binding the sibling libraries on a private install: each missing library
// and each missing entry point gives exactly its message and leaves nothing
// loaded; the scanner manager's entries come from the right edition.
#include "core/sibling_libraries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "recording_operator.h"
#include "base/program_paths.h"
#include "base/string_table.h"
#include "shell_install.h"
#include "vtxcms.h"

namespace tqx::core {
namespace {

using testing::RecordingOperator;
using testing::ShellInstall;
namespace fs = std::filesystem;

void ExpectNothingLoaded(SiblingLibraries& libraries) {
    EXPECT_EQ(libraries.Builder(), nullptr);
    EXPECT_FALSE(libraries.ScannerManagers().AnyLoaded());
    EXPECT_FALSE(libraries.ColourMatchingLoaded());
    EXPECT_FALSE(libraries.Display().Complete());
}

// A new file in place of the old, so a loader never sees a library change
// under the same inode.
void Replace(const fs::path& from, const fs::path& to) {
    fs::remove(to);
    fs::copy_file(from, to);
}

// Binds, showing what binding returns as start-up shows it.
base::Status BindShown(SiblingLibraries& libraries, const base::ProgramPaths& paths, RecordingOperator& op) {
    base::Status bound = libraries.Bind(paths);
    op.Show(bound);
    return bound;
}

// Binds, expecting a failure with exactly one message.
void ExpectBindingFails(const base::ProgramPaths& paths, int message, const std::string& what) {
    SiblingLibraries libraries;
    RecordingOperator op;
    EXPECT_FALSE(BindShown(libraries, paths, op)) << what;
    // One message, of that id (with the system's reason below its text).
    std::vector<int> shown;
    for (const base::Message& m : op.shown) shown.push_back(m.id);
    EXPECT_EQ(shown, std::vector<int>{message}) << what;
    EXPECT_EQ(op.messages.size(), 1u) << what;
    ExpectNothingLoaded(libraries);
}

// The libraries of one case in folders of their own, linked to the
// install's: a library that the loader keeps resident (as in sanitized
// builds) answers for its old path even after the file there changed, but
// a new path of the same file is the same library.
enum LayoutFile { kBuilderFile, kDisplayFile, kColourMatchingFile, kScannerManagerFile };
struct Layout {
    base::ProgramPaths paths;
    fs::path files[4];
};

Layout FreshLayout(const ShellInstall& install, const std::string& name) {
    const fs::path root = install.Root() / name;
    Layout layout;
    base::ProgramPaths& paths = layout.paths;
    paths.programDirectory = root / "TQX";
    paths.settingsFile = paths.programDirectory / base::kSettingsFileName;
    paths.colourDirectory = root / "icc";
    paths.registryFile = root / "registry.ini";
    const fs::path alpha = root / scanner::EditionFolderName(scanner::kEditionAlpha);
    fs::create_directories(paths.programDirectory);
    fs::create_directories(alpha / "Scanners");
    layout.files[kBuilderFile] = paths.programDirectory / engine::kProfgenFileName;
    layout.files[kDisplayFile] = paths.programDirectory / kPicshowLibrary;
    layout.files[kColourMatchingFile] = alpha / kVtxCmsLibrary;
    layout.files[kScannerManagerFile] = alpha / "Scanners" / scanner::kScanhostLibrary;
    const fs::path installed[4] = {install.Program() / engine::kProfgenFileName, install.Program() / kPicshowLibrary,
                                   install.Edition("Alpha") / kVtxCmsLibrary,
                                   install.Scanners("Alpha") / scanner::kScanhostLibrary};
    for (int f = 0; f < 4; ++f) fs::create_hard_link(installed[f], layout.files[f]);
    std::ofstream(paths.registryFile) << "[Software\\Veltrano\\Opticap Alpha]\nInstallPath=" << alpha.string()
                                      << "\nVersion=7.5\n";
    return layout;
}

LayoutFile ServedBy(const std::string& entry) {
    if (entry == engine::kBuilderEntryName) return kBuilderFile;
    if (entry.rfind("CM_", 0) == 0) return kColourMatchingFile;
    if (entry.find("ShowImage") != std::string::npos) return kDisplayFile;
    return kScannerManagerFile;
}

// Each library and the message that says it could not be loaded.
const struct {
    LayoutFile file;
    int message;
} kLibraryMessages[] = {
    {kBuilderFile, base::msg::kNoColorMatching},
    {kScannerManagerFile, base::msg::kNoScanhost},
    {kDisplayFile, base::msg::kNoPicshow},
    {kColourMatchingFile, base::msg::kNoVtxCms},
};

TEST(SiblingLibraries, EachMissingLibraryStopsBindingWithItsOwnMessage) {
    ShellInstall install("bind_missing");
    for (const auto& c : kLibraryMessages) {
        const Layout layout = FreshLayout(install, "missing_" + std::to_string(c.file));
        fs::remove(layout.files[c.file]);
        ExpectBindingFails(layout.paths, c.message, layout.files[c.file].filename().string());
    }
    // Editions that are not usable load no copy either.
    install.WriteRegistry("[Software\\Veltrano\\Opticap Alpha]\nInstallPath=" + install.Edition("Alpha").string() +
                          "\nVersion=6.5\n");
    ExpectBindingFails(install.Paths(), base::msg::kNoScanhost, "Alpha 6.5 only");
    install.WriteRegistry("");
    ExpectBindingFails(install.Paths(), base::msg::kNoScanhost, "empty registry");
}

// Each library cut to 4 KiB, as a broken copy or a full disk leaves it: the
// loader would fault inside dlopen. Binding fails with the library's own
// message, which names the file and why it cannot be loaded.
TEST(SiblingLibraries, ACutShortLibraryStopsBindingWithItsMessageNamingTheFile) {
    ShellInstall install("bind_cut");
    for (const auto& c : kLibraryMessages) {
        const Layout layout = FreshLayout(install, "cut_" + std::to_string(c.file));
        const fs::path cut = layout.files[c.file];
        const fs::path installed[4] = {install.Program() / engine::kProfgenFileName,
                                       install.Program() / kPicshowLibrary, install.Edition("Alpha") / kVtxCmsLibrary,
                                       install.Scanners("Alpha") / scanner::kScanhostLibrary};
        Replace(installed[c.file], cut);
        fs::resize_file(cut, 4096);
        SiblingLibraries libraries;
        const base::Status bound = libraries.Bind(layout.paths);
        ASSERT_FALSE(bound) << cut;
        EXPECT_EQ(bound.Failure().id, c.message) << cut;
        EXPECT_NE(bound.Failure().Text().find(cut.string() + ": "), std::string::npos) << bound.Failure().Text();
        ExpectNothingLoaded(libraries);
    }
}

// Each failure says what failed: the library that did not load and why,
// the registry that named no edition; an edition whose scanner manager does
// not load is said, not dropped without a word; and a registry saved with a
// byte order mark, or with its path in quotes, names its edition all the same.
TEST(SiblingLibraries, WhatDidNotLoadIsNamedAndNoEditionIsDroppedWithoutAWord) {
    ShellInstall install("bind_named");
    {
        const Layout layout = FreshLayout(install, "no_builder");
        fs::remove(layout.files[kBuilderFile]);
        SiblingLibraries libraries;
        RecordingOperator op;
        EXPECT_FALSE(BindShown(libraries, layout.paths, op));
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_NE(op.shown[0].reason.find(engine::kProfgenFileName), std::string::npos) << op.shown[0].reason;
    }
    {
        install.WriteRegistry("");
        SiblingLibraries libraries;
        RecordingOperator op;
        EXPECT_FALSE(BindShown(libraries, install.Paths(), op));
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].id, base::msg::kNoScanhost);
        EXPECT_NE(op.shown[0].reason.find(install.Registry().string()), std::string::npos) << op.shown[0].reason;
    }
    {
        // Alpha's copy cut to nothing, Gamma's whole: Gamma serves, Alpha is said.
        install.AddEdition("Gamma");
        install.WriteRegistry(install.EditionKey("Alpha", "7.5") + install.EditionKey("Gamma", ""));
        const fs::path alpha = install.Scanners("Alpha") / scanner::kScanhostLibrary;
        fs::remove(alpha);
        std::ofstream(alpha) << "";
        SiblingLibraries libraries;
        RecordingOperator op;
        EXPECT_TRUE(BindShown(libraries, install.Paths(), op));
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].id, base::msg::kEditionNotLoaded);
        EXPECT_EQ(op.shown[0].detail, "Opticap Alpha");
        EXPECT_NE(op.shown[0].reason.find(alpha.string()), std::string::npos) << op.shown[0].reason;
    }
    {
        ShellInstall fresh("bind_bom");
        fresh.WriteRegistry("\xEF\xBB\xBF[Software\\Veltrano\\Opticap Alpha]\nInstallPath=\"" +
                            fresh.Edition("Alpha").string() + "\"\nVersion=\"7.5\"\n");
        SiblingLibraries libraries;
        RecordingOperator op;
        EXPECT_TRUE(BindShown(libraries, fresh.Paths(), op));
        EXPECT_TRUE(op.shown.empty());
        EXPECT_TRUE(libraries.ScannerManagers().Loaded(scanner::kEditionAlpha));
        EXPECT_TRUE(libraries.Editions().newDriverGeneration);
    }
}

std::vector<std::string> BoundEntries() {
    std::vector<std::string> names = {
        engine::kBuilderEntryName,          scanhost::kExportScannerCall,     scanhost::kExportShowScsiProbe,
        scanhost::kExportShowInterfaceInfo, scanhost::kExportShowScannerInfo, scanhost::kExportGetScsiChainInfo,
        scanhost::kExportGetScsiChainInfo2, scanhost::kExportGetErrorMsg,     picshow::kExportStartShowImage,
        picshow::kExportShowImage,          picshow::kExportEndShowImage};
    for (const char* name : vtxcms::kEntryPoints) names.push_back(name);
    return names;
}

TEST(SiblingLibraries, EachMissingEntryPointIsTheWrongLibrary) {
    ShellInstall install("bind_entries");
    for (const std::string& entry : BoundEntries()) {
        const Layout layout = FreshLayout(install, "without_" + entry);
        Replace(fs::path(TQX_FAKE_SIBLINGS_DIR) / ("without_" + entry + ".so"), layout.files[ServedBy(entry)]);
        const base::ProgramPaths& paths = layout.paths;
        if (entry == scanhost::kExportGetScsiChainInfo2) {
            // Only the newer driver generation asks for it, and only when it is there.
            SiblingLibraries libraries;
            RecordingOperator op;
            EXPECT_TRUE(BindShown(libraries, paths, op));
            EXPECT_TRUE(op.messages.empty());
        } else {
            // The builder that lacks its entry is as good as none.
            ExpectBindingFails(
                paths, entry == engine::kBuilderEntryName ? base::msg::kNoColorMatching : base::msg::kWrongLibraries,
                entry);
        }
    }
}

std::string Key(const std::string& path, const std::string& values = {}) {
    return "[Software\\Veltrano\\" + path + "]\n" + values;
}

TEST(SiblingLibraries, ScannerManagerEntriesComeFromAlphaThenDeltaBetaGamma) {
    ShellInstall install("bind_order");
    install.AddEdition("Beta");
    install.AddEdition("Delta");
    auto edition = [&](const std::string& name, const std::string& extra = {}) {
        return Key("Opticap " + name, "InstallPath=" + install.Edition(name).string() + "\n" + extra);
    };
    const std::string beta67 = edition("Beta") + Key("Opticap Beta\\Common") + Key("Opticap Beta\\6.7");
    const std::string beta66 = edition("Beta") + Key("Opticap Beta\\Common") + Key("Opticap Beta\\6.6");
    const std::string delta = edition("Delta");
    const std::string epsilon = Key("Opticap Epsilon");
    struct Case {
        std::string registry;
        int entryEdition;
        const char* what;
    } cases[] = {
        {edition("Alpha", "Version=7.5\n") + edition("Gamma"), scanner::kEditionAlpha, "Alpha and Gamma"},
        {edition("Alpha", "Version=6.51\n") + edition("Gamma"), scanner::kEditionAlpha, "Alpha 6.51"},
        {edition("Alpha", "Version=6.5\n") + edition("Gamma"), scanner::kEditionGamma, "Alpha 6.5"},
        {edition("Gamma") + beta67, scanner::kEditionBeta, "Beta Common+6.7"},
        {edition("Gamma") + beta66, scanner::kEditionGamma, "Beta Common+6.6"},
        {edition("Gamma") + beta67 + delta + epsilon, scanner::kEditionDelta, "Delta with Epsilon"},
        {edition("Gamma") + beta67 + delta, scanner::kEditionBeta, "Delta without Epsilon"},
    };
    for (const Case& c : cases) {
        install.WriteRegistry(c.registry);
        SiblingLibraries libraries;
        RecordingOperator op;
        ASSERT_TRUE(BindShown(libraries, install.Paths(), op)) << c.what;
        EXPECT_EQ(libraries.EntryEdition(), c.entryEdition) << c.what;
        EXPECT_TRUE(op.messages.empty()) << c.what;
    }

    // Alpha's copy provides the entries: one lacking an entry is the wrong
    // library even with a complete Gamma beside it; a Gamma lacking one is
    // not asked.
    install.WriteRegistry(edition("Alpha", "Version=7.5\n") + edition("Gamma"));
    const fs::path without = fs::path(TQX_FAKE_SIBLINGS_DIR) / "without_GetErrorMsg.so";
    const fs::path complete = install.Root() / "complete.so";
    fs::copy_file(install.Scanners("Alpha") / "libScanhost32.so", complete);
    Replace(without, install.Scanners("Gamma") / "libScanhost32.so");
    SiblingLibraries libraries;
    RecordingOperator op;
    EXPECT_TRUE(BindShown(libraries, install.Paths(), op));
    EXPECT_EQ(libraries.EntryEdition(), scanner::kEditionAlpha);
    libraries.FreeAll();
    Replace(complete, install.Scanners("Gamma") / "libScanhost32.so");
    Replace(without, install.Scanners("Alpha") / "libScanhost32.so");
    ExpectBindingFails(install.Paths(), base::msg::kWrongLibraries, "Alpha without GetErrorMsg");
}

}  // namespace
}  // namespace tqx::core
