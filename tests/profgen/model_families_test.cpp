/*
 * Tests how model identifiers made by MakeModelId from a code and a variant are sorted into model
 * families: each family's code list, the table-family and resource-family lookups, and the
 * plain-curve and film-normalised checks. CodesOf copies a family's codes out through
 * FamilyCodes's fixed-size buffer interface.
 */
#include "model_families.h"

#include <gtest/gtest.h>

#include <set>

namespace profgen {
namespace {

std::vector<uint16_t> CodesOf(Family family) {
    uint16_t codes[8] = {};
    // FamilyCodes returns how many codes it wrote; the largest family here has 5, so 8 slots are
    // enough.
    int n = FamilyCodes(family, codes, 8);
    return std::vector<uint16_t>(codes, codes + n);
}

TEST(ModelFamilies, FamiliesHaveTheirSizesAndDisjointCodes) {
    // Expected code counts for families 1 to 12 in order, 23 codes in all, none shared between
    // families.
    const int sizes[kFamilyCount] = {2, 2, 2, 2, 1, 1, 2, 5, 1, 3, 1, 1};
    std::set<uint16_t> seen;
    for (int f = 1; f <= kFamilyCount; ++f) {
        std::vector<uint16_t> codes = CodesOf(static_cast<Family>(f));
        EXPECT_EQ(static_cast<int>(codes.size()), sizes[f - 1]) << "F" << f;
        for (uint16_t code : codes) EXPECT_TRUE(seen.insert(code).second) << code;
    }
    // The shared code is in no family's list; only its variant decides its family.
    EXPECT_EQ(seen.count(kSharedFamilyCode), 0u);
    // Family::None has no codes, and a null buffer with capacity 0 is accepted.
    EXPECT_EQ(FamilyCodes(Family::None, nullptr, 0), 0);
}

TEST(ModelFamilies, CodesMatchWhateverTheVariant) {
    for (int f = 1; f <= kFamilyCount; ++f) {
        Family family = static_cast<Family>(f);
        for (uint16_t code : CodesOf(family))
            for (uint16_t variant : {0, 1, 7}) EXPECT_EQ(TableFamily(MakeModelId(code, variant)), family);
    }
    EXPECT_EQ(TableFamily(MakeModelId(0x7777, 0)), Family::None);
}

TEST(ModelFamilies, SharedCodeBelongsByVariant) {
    EXPECT_EQ(TableFamily(MakeModelId(kSharedFamilyCode, 2)), Family::F2);
    EXPECT_EQ(TableFamily(MakeModelId(kSharedFamilyCode, 0)), Family::F8);
    // Variant 1 of the shared code belongs to no family.
    EXPECT_EQ(TableFamily(MakeModelId(kSharedFamilyCode, 1)), Family::None);
    EXPECT_EQ(ResourceFamily(MakeModelId(kSharedFamilyCode, 2)), Family::F2);
    EXPECT_EQ(ResourceFamily(MakeModelId(kSharedFamilyCode, 0)), Family::F8);
}

TEST(ModelFamilies, ThirdFamilyIsOnlyItsVariantZeroIdentifiersForResources) {
    for (uint16_t code : CodesOf(Family::F3)) {
        // For resources a third-family code counts only with variant 0, though its table family
        // ignores the variant.
        EXPECT_EQ(ResourceFamily(MakeModelId(code, 0)), Family::F3);
        EXPECT_EQ(ResourceFamily(MakeModelId(code, 1)), Family::None);
        EXPECT_EQ(TableFamily(MakeModelId(code, 1)), Family::F3);
        EXPECT_TRUE(IsPlainCurveModel(MakeModelId(code, 1)));
    }
}

TEST(ModelFamilies, PlainCurveAndFilmNormalisedModels) {
    EXPECT_TRUE(IsPlainCurveModel(MakeModelId(CodesOf(Family::F9)[0], 3)));
    EXPECT_FALSE(IsPlainCurveModel(MakeModelId(CodesOf(Family::F1)[0], 0)));
    EXPECT_TRUE(IsFilmNormalisedModel(MakeModelId(CodesOf(Family::F1)[1], 5)));
    EXPECT_FALSE(IsFilmNormalisedModel(MakeModelId(CodesOf(Family::F2)[0], 0)));
}

}  // namespace
}  // namespace profgen
