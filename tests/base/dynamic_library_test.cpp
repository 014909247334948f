#include "base/dynamic_library.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using tqx::DynamicLibrary;

TEST(DynamicLibrary, LoadsByFileNameAndResolvesByName) {
    DynamicLibrary lib;
    ASSERT_TRUE(lib.Open("libm.so.6")) << lib.Error();
    auto cosine = lib.Entry<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(lib.Symbol("NoSuchEntryPoint"), nullptr);
    EXPECT_NE(lib.Error().find("NoSuchEntryPoint"), std::string::npos) << lib.Error();
}

TEST(DynamicLibrary, AMissingFileFailsWithTheLoadersReason) {
    DynamicLibrary lib;
    EXPECT_FALSE(lib.Open("/nonexistent/libnothing.so"));
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_NE(lib.Error().find("libnothing.so"), std::string::npos) << lib.Error();
    EXPECT_EQ(lib.Symbol("cos"), nullptr);
    EXPECT_FALSE(lib.Error().empty());
    EXPECT_FALSE(lib.Open(""));
}

TEST(DynamicLibrary, MovingHandsTheLibraryOverOnce) {
    DynamicLibrary a;
    ASSERT_TRUE(a.Open("libm.so.6"));
    DynamicLibrary b = std::move(a);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    EXPECT_NE(b.Symbol("sin"), nullptr);
    b.Close();
    EXPECT_FALSE(b.IsOpen());
}

}  // namespace
