// Every library of the staged install stands in for an outside one: it
// exports its entry points and nothing else, and it carries nothing of the
// program's own libraries, so a fault of the program cannot cancel out in a
// test that runs the program against a plugin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exported_symbols.h"
#include "picshow.h"
#include "scanhost_protocol.h"
#include "tqxres.h"
#include "vtxcms.h"

namespace {

namespace fs = std::filesystem;

// The entry points of each library, by file name.
const std::map<std::string, std::vector<std::string>>& EntryPoints() {
    namespace sh = scanhost;
    static const std::map<std::string, std::vector<std::string>> entries = {
        {"libScanhost32.so",
         {sh::kExportScannerCall, sh::kExportShowScsiProbe, sh::kExportShowInterfaceInfo, sh::kExportShowScannerInfo,
          sh::kExportGetScsiChainInfo, sh::kExportGetScsiChainInfo2, sh::kExportGetErrorMsg}},
        {"libPicshow32.so", {picshow::kExportStartShowImage, picshow::kExportShowImage, picshow::kExportEndShowImage}},
        {"libVtxCMS1.so", {std::begin(vtxcms::kEntryPoints), std::end(vtxcms::kEntryPoints)}},
        {"libTQXRes.so", {tqxres::kExportString}},
        {"libprofgen.so", {"VtxCreatInputProfile"}},
    };
    return entries;
}

std::vector<fs::path> StagedLibraries() {
    std::vector<fs::path> libraries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TQX_STAGE_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("lib") && name.ends_with(".so"))
            libraries.push_back(entry.path());
    }
    std::sort(libraries.begin(), libraries.end());
    return libraries;
}

// What the program's libraries define for others to link: the functions and
// data of their namespaces (weak definitions are left out: a template
// instantiated in both places is no part of the program).
std::set<std::string> ProgramDefinitions() {
    std::set<std::string> names;
    const std::string archives = TQX_PROGRAM_ARCHIVES;
    for (size_t start = 0; start < archives.size();) {
        const size_t end = std::min(archives.find(':', start), archives.size());
        const std::vector<DefinedSymbol> symbols = DefinedSymbols(archives.substr(start, end - start));
        EXPECT_FALSE(symbols.empty()) << archives.substr(start, end - start);
        for (const DefinedSymbol& s : symbols) {
            const bool strong = std::isupper(static_cast<unsigned char>(s.type)) && s.type != 'W' && s.type != 'V';
            if (strong) names.insert(s.name);
        }
        start = end + 1;
    }
    return names;
}

// The program's code lives in namespace tqx; of it only the synthetic
// renderer (tqx::synth), a tool that links nothing of the program, may be
// inside a plugin.
bool NamesTheProgram(const std::string& symbol) {
    for (size_t at = symbol.find("tqx::"); at != std::string::npos; at = symbol.find("tqx::", at + 1)) {
        const char before = at == 0 ? ' ' : symbol[at - 1];
        const bool wordStart = !std::isalnum(static_cast<unsigned char>(before)) && before != '_';
        if (wordStart && symbol.compare(at, 11, "tqx::synth:") != 0) return true;
    }
    return false;
}

// Every stand-in is staged, and nothing else.
TEST(StagedPlugins, ExportOnlyTheirEntryPoints) {
    std::set<std::string> names;
    for (const fs::path& library : StagedLibraries()) names.insert(library.filename().string());
    for (const auto& [name, entries] : EntryPoints()) EXPECT_TRUE(names.count(name)) << name;
#ifdef TQX_SANITIZED
    GTEST_SKIP() << "the sanitizer runtime adds exports of its own";
#endif
    for (const fs::path& library : StagedLibraries()) {
        SCOPED_TRACE(library.string());
        auto found = EntryPoints().find(library.filename().string());
        ASSERT_NE(found, EntryPoints().end());
        std::vector<std::string> expected = found->second;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ExportedSymbols(library.string()), expected);
    }
}

TEST(StagedPlugins, CarryNothingOfTheProgram) {
    const std::set<std::string> program = ProgramDefinitions();
    ASSERT_GT(program.size(), 300u) << "the program's libraries define more than this";
    for (const fs::path& library : StagedLibraries()) {
        SCOPED_TRACE(library.string());
        const std::vector<DefinedSymbol> symbols = DefinedSymbols(library.string());
        ASSERT_FALSE(symbols.empty());
        int shown = 0;
        for (const DefinedSymbol& s : symbols) {
            const bool foreign = program.count(s.name) || NamesTheProgram(s.name);
            EXPECT_FALSE(foreign && shown < 10) << s.name;
            shown += foreign;
        }
        EXPECT_EQ(shown, 0);
    }
}

}  // namespace
