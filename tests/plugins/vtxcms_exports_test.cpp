// The colour-matching library's boundary: exactly the 17 entries, and the
// ones the program never calls change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exported_symbols.h"
#include "vtxcms_library.h"

namespace {

// In this variant Symbol returns a pointer, and null means the name is missing.
TEST(VtxcmsExports, EveryEntryPointResolvesByName) {
    VtxcmsLibrary vtx;
    ASSERT_TRUE(vtx.library.IsOpen()) << vtx.library.Error();
    for (const char* name : vtxcms::kEntryPoints) EXPECT_NE(vtx.library.Symbol(name), nullptr) << name;
}

TEST(VtxcmsExports, NothingElseIsExported) {
#ifdef TQX_SANITIZED
    GTEST_SKIP() << "the sanitizer runtime adds exports of its own";
#endif
    std::vector<std::string> expected(std::begin(vtxcms::kEntryPoints), std::end(vtxcms::kEntryPoints));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ExportedSymbols(TQX_VTXCMS_PATH), expected);
}

// The entries the program never calls must return their idle result and write nothing. The
// enumeration entries return 0 and null the list, even when the out pointer is null. The set
// entries, Start and Continue return 0, and InitThread returns 1.
TEST(VtxcmsExports, EntriesTheProgramDoesNotCallDoNothing) {
    VtxcmsLibrary vtx;
    ASSERT_TRUE(vtx.library.IsOpen()) << vtx.library.Error();
    const uint8_t marker = 0;
    for (const char* name : {"CM_EnumDisplayProfile", "CM_EnumRGBOutputProfile", "CM_EnumCMYKOutputProfile"}) {
        const uint8_t* list = &marker;
        // The same entry is called once with a list pointer preset to marker and once with a null
        // out pointer; both calls must return 0.
        EXPECT_EQ(vtx.library.Entry<CM_EnumProfileFn>(name)(&list, 0), 0) << name;
        EXPECT_EQ(list, nullptr) << name;
        EXPECT_EQ(vtx.library.Entry<CM_EnumProfileFn>(name)(nullptr, 0), 0) << name;
    }
    for (const char* name : {"CM_SetInputProfile", "CM_SetDisplayProfile", "CM_SetRGBOutputProfile",
                             "CM_SetCMYKOutputProfile", "CM_SetProofProfile"})
        EXPECT_EQ(vtx.library.Entry<CM_SetProfileFn>(name)(nullptr), 0) << name;
    EXPECT_EQ(vtx.library.Entry<CM_InitThreadFn>("CM_InitThread")(), 1);
    vtx.library.Entry<CM_TermThreadFn>("CM_TermThread")();
    EXPECT_EQ(vtx.library.Entry<CM_StartFn>("CM_Start")(0), 0);
    const uint8_t source[3] = {1, 2, 3};
    uint8_t destination[3] = {9, 9, 9};
    // destination keeps its 9s, so Continue copied nothing from source.
    EXPECT_EQ(vtx.library.Entry<CM_ContinueFn>("CM_Continue")(source, destination, 1), 0);
    EXPECT_EQ(destination[0], 9);
    vtx.library.Entry<CM_FinishFn>("CM_Finish")();
    uint8_t record[vtxcms::kRecordSize] = {};
    // A record of zeros is passed, and a null or missing path is refused with 0.
    EXPECT_EQ(vtx.profileInfo(nullptr, record), 0);
    EXPECT_EQ(vtx.profileInfo("/nonexistent/x.icc", record), 0);
}

TEST(VtxcmsExports, InitialisationNeedsADirectory) {
    VtxcmsLibrary vtx;
    ASSERT_TRUE(vtx.Loaded()) << vtx.library.Error();
    // A null or empty directory is refused, and after terminate nothing remains to enumerate; a
    // path that does not exist is accepted but still finds nothing.
    EXPECT_EQ(vtx.initialize(nullptr, 0), 0);
    EXPECT_EQ(vtx.initialize("", 0), 0);
    vtx.terminate();
    EXPECT_TRUE(vtx.Paths(0x4B17, 3, 0).empty());  // nothing remembered
    const uint8_t marker = 0;
    const uint8_t* list = &marker;
    EXPECT_EQ(vtx.enumerate(&list, 0, 0x4B17, 3, 0, 0), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_NE(vtx.initialize("/nonexistent/colour", 0), 0);
    EXPECT_TRUE(vtx.Paths(0x4B17, 3, 0).empty());
    vtx.terminate();
}

}  // namespace
