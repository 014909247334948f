// The colour-matching library's boundary: exactly the 17 entries, and a
// session that needs a colour directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exported_symbols.h"
#include "vtxcms_library.h"

namespace {

// Every name in kEntryPoints must resolve in the opened library, and a name that fails is printed
// beside its failure.
TEST(VtxcmsExports, EveryEntryPointResolvesByName) {
    VtxcmsLibrary vtx;
    ASSERT_TRUE(vtx.library.IsOpen()) << vtx.library.Path();
    for (const char* name : vtxcms::kEntryPoints) EXPECT_TRUE(vtx.library.Symbol(name).Ok()) << name;
}

TEST(VtxcmsExports, NothingElseIsExported) {
#ifdef TQX_SANITIZED
    GTEST_SKIP() << "the sanitizer runtime adds exports of its own";
#endif
    // Vector equality compares element by element in order, so the expected names are sorted
    // before they are compared with ExportedSymbols.
    std::vector<std::string> expected(std::begin(vtxcms::kEntryPoints), std::end(vtxcms::kEntryPoints));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ExportedSymbols(TQX_VTXCMS_PATH), expected);
}

TEST(VtxcmsExports, InitialisationNeedsADirectory) {
    VtxcmsLibrary vtx;
    ASSERT_TRUE(vtx.Loaded()) << vtx.library.Path();
    // A null or an empty directory is refused with 0 and leaves nothing behind: after terminate,
    // enumeration returns 0 and sets the caller's pointer to null instead of leaving it at marker.
    EXPECT_EQ(vtx.initialize(nullptr, 0), 0);
    EXPECT_EQ(vtx.initialize("", 0), 0);
    vtx.terminate();
    EXPECT_TRUE(vtx.Paths(0x4B17, 3, 0).empty());  // nothing remembered
    const uint8_t marker = 0;
    const uint8_t* list = &marker;
    EXPECT_EQ(vtx.enumerate(&list, 0, 0x4B17, 3, 0, 0), 0);
    EXPECT_EQ(list, nullptr);
    // A directory that does not exist still initialises with a nonzero result, but enumeration
    // through it finds no paths.
    EXPECT_NE(vtx.initialize("/nonexistent/colour", 0), 0);
    EXPECT_TRUE(vtx.Paths(0x4B17, 3, 0).empty());
    vtx.terminate();
}

}  // namespace
