#include "base/dynamic_library.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using tqx::DynamicLibrary;

TEST(DynamicLibrary, LoadsByFileNameAndResolvesByName) {
    DynamicLibrary lib;
    const tqx::Status opened = lib.Open("libm.so.6");
    ASSERT_TRUE(opened) << opened.Failure().Text();
    auto cosine = lib.Entry<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    const tqx::Result<void*> missing = lib.Symbol("NoSuchEntryPoint");
    EXPECT_FALSE(missing);
    EXPECT_EQ(lib.Entry<void (*)()>("NoSuchEntryPoint"), nullptr);
    EXPECT_NE(missing.Failure().Text().find("NoSuchEntryPoint"), std::string::npos) << missing.Failure().Text();
}

TEST(DynamicLibrary, AMissingFileFailsWithTheLoadersReason) {
    DynamicLibrary lib;
    const tqx::Status opened = lib.Open("/nonexistent/libnothing.so");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_NE(opened.Failure().Text().find("libnothing.so"), std::string::npos) << opened.Failure().Text();
    const tqx::Result<void*> symbol = lib.Symbol("cos");
    EXPECT_FALSE(symbol);
    EXPECT_FALSE(symbol.Failure().Text().empty());
    EXPECT_FALSE(lib.Open(""));
}

TEST(DynamicLibrary, MovingHandsTheLibraryOverOnce) {
    DynamicLibrary a;
    ASSERT_TRUE(a.Open("libm.so.6"));
    DynamicLibrary b = std::move(a);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    EXPECT_NE(b.Entry<double (*)(double)>("sin"), nullptr);
    b.Close();
    EXPECT_FALSE(b.IsOpen());
}

}  // namespace
