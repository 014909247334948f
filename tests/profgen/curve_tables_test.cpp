/*
 * Covers the stored curve tables. A table number maps to a resource id, each embedded table is
 * checked in its text form, and its rows are parsed into 0–255 doubles. A CurveKey (patch count,
 * film, present, model) selects a table number, and the curves are turned into byte and tone
 * tables. Together the tests show 64 distinct stored tables, numbered 1 to 65 without 3, and show
 * that the models tried reach all 64.
 */
#include "curve_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model_families.h"
#include "resource_table.h"

namespace profgen {
namespace {

int32_t ModelOf(Family family, uint16_t variant = 0) {
    uint16_t codes[8];
    FamilyCodes(family, codes, 8);
    return MakeModelId(codes[0], variant);
}

// The bools become 0 or 1 in the key; modelId comes from MakeModelId.
CurveKey Key(int count, bool film, bool present, int32_t modelId) {
    return CurveKey{count, film ? 1 : 0, present ? 1 : 0, modelId};
}

struct Curves {
    double red[256], green[256], blue[256];
};

TEST(CurveResources, IdentifiersSkipTheMissingThirdTable) {
    // Ids run at number + 102 up to 8 (1 → 103, 8 → 110) and at number + 103 from 9 on (9 → 112,
    // 65 → 168). Number 3, and numbers outside 1 to 65, give 0.
    EXPECT_EQ(CurveResourceId(1), 103);
    EXPECT_EQ(CurveResourceId(8), 110);
    EXPECT_EQ(CurveResourceId(9), 112);
    EXPECT_EQ(CurveResourceId(65), 168);
    EXPECT_EQ(CurveResourceId(3), 0);
    EXPECT_EQ(CurveResourceId(0), 0);
    EXPECT_EQ(CurveResourceId(66), 0);
}

TEST(CurveResources, FirstTableParsesToItsMeasuredRows) {
    Curves c;
    ASSERT_EQ(LoadCurveResource("ID_CUSTOM1", 103, c.red, c.green, c.blue), 1);
    EXPECT_DOUBLE_EQ(c.red[0], 0.0);
    // Each stored value is scaled from 0–65535 to 0–255: row 1's red 2 becomes 2 / 65535 × 255 ≈
    // 0.0078.
    EXPECT_DOUBLE_EQ(c.red[1], 2.0 / 65535.0 * 255.0);
    EXPECT_DOUBLE_EQ(c.green[1], 86.0 / 65535.0 * 255.0);
    EXPECT_DOUBLE_EQ(c.blue[1], 126.0 / 65535.0 * 255.0);
    EXPECT_DOUBLE_EQ(c.green[64], 30793.0 / 65535.0 * 255.0);
    EXPECT_DOUBLE_EQ(c.blue[192], 61202.0 / 65535.0 * 255.0);
    // Rows 250 to 255 are at full scale and parse to exactly 255.
    for (int k = 250; k < 256; ++k) {
        EXPECT_DOUBLE_EQ(c.red[k], 255.0);
        EXPECT_DOUBLE_EQ(c.green[k], 255.0);
        EXPECT_DOUBLE_EQ(c.blue[k], 255.0);
    }
    EXPECT_LT(c.red[10], c.green[10]);  // red rises slowest near black
}

TEST(CurveResources, FirstTableTextHoldsTheMeasuredLines) {
    ResourceView r;
    ASSERT_EQ(FindResource("ID_CUSTOM1", 103, &r), 1);
    std::string text(r.data, r.size);
    // Each pattern after the first starts with the previous line's "\n", so it only matches a
    // whole line; every line ends in a space and CR LF.
    for (const char* line : {"0 0 0 0 \r\n", "\n1 2 86 126 \r\n", "\n2 10 233 315 \r\n", "\n64 27475 30793 30407 \r\n",
                             "\n128 48411 49797 49814 \r\n", "\n192 60772 61009 61202 \r\n",
                             "\n250 65535 65535 65535 \r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Every table is 256 CR LF lines "k r g b " with non-decreasing columns,
// row 0 zero and the last row full scale.
TEST(CurveResources, EveryTableIsEmbeddedInTheStoredFormat) {
    // Every table's text goes into the set, so the final size shows that no two of the 64 tables
    // are the same.
    std::set<std::string> distinct;
    for (int n = 1; n <= 65; ++n) {
        if (n == 3) continue;
        char name[16];
        ASSERT_EQ(CurveResourceTypeName(n, name, sizeof name), 1);
        ResourceView r;
        ASSERT_EQ(FindResource(name, CurveResourceId(n), &r), 1) << name;
        std::string text(r.data, r.size);
        distinct.insert(text);
        std::size_t pos = 0;
        long prev[3] = {0, 0, 0};
        for (int k = 0; k < 256; ++k) {
            std::size_t end = text.find("\r\n", pos);
            ASSERT_NE(end, std::string::npos) << name << " row " << k;
            std::string line = text.substr(pos, end - pos);
            long idx, v[3];
            char tail[4] = {};
            // %3c does not skip whitespace, so tail catches what follows the last number. Five
            // conversions with tail equal to a single space mean exactly one trailing space before
            // CR LF.
            ASSERT_EQ(std::sscanf(line.c_str(), "%ld %ld %ld %ld%3c", &idx, &v[0], &v[1], &v[2], tail), 5) << line;
            ASSERT_STREQ(tail, " ") << name << " row " << k;
            ASSERT_EQ(idx, k);
            for (int c = 0; c < 3; ++c) {
                ASSERT_GE(v[c], prev[c]) << name << " row " << k;
                ASSERT_LE(v[c], 65535);
                prev[c] = v[c];
                if (k == 0) {
                    ASSERT_EQ(v[c], 0);
                }
                if (k == 255) {
                    ASSERT_EQ(v[c], 65535);
                }
            }
            // Moving past CR LF means that, after the last row, pos equals the text size only if
            // nothing follows the 256th line.
            pos = end + 2;
        }
        EXPECT_EQ(pos, text.size()) << name;
        Curves c;
        EXPECT_EQ(LoadCurveResource(name, CurveResourceId(n), c.red, c.green, c.blue), 1) << name;
    }
    EXPECT_EQ(distinct.size(), 64u);
}

// Every failing load returns 0 and leaves the arrays as they were (red[0] stays -1), and a failed
// FindResource clears its view to null and zero.
TEST(CurveResources, MissingResourceFailsAndLeavesCurvesUnset) {
    Curves c;
    std::fill(std::begin(c.red), std::end(c.red), -1.0);
    // These cover the missing table 3, a valid name with the wrong id, a name without a number,
    // and a null name.
    EXPECT_EQ(LoadCurveResource("ID_CUSTOM3", 105, c.red, c.green, c.blue), 0);
    EXPECT_EQ(LoadCurveResource("ID_CUSTOM1", 104, c.red, c.green, c.blue), 0);
    EXPECT_EQ(LoadCurveResource("ID_CUSTOM", 103, c.red, c.green, c.blue), 0);
    EXPECT_EQ(LoadCurveResource(nullptr, 103, c.red, c.green, c.blue), 0);
    EXPECT_DOUBLE_EQ(c.red[0], -1.0);
    ResourceView r;
    EXPECT_EQ(FindResource("ID_CUSTOM2", 103, &r), 0);
    EXPECT_EQ(r.data, nullptr);
    EXPECT_EQ(r.size, 0u);
}

TEST(CurveSelection, LayoutChoosesBetweenThe264AndOtherTables) {
    int32_t model = ModelOf(Family::F5);
    // For the fifth family the layout changes the table: 23 against 25, and 27 against 28. A count
    // of 263 does not select a 264 table and gives 26.
    EXPECT_EQ(CurveResourceNumber(Key(264, false, false, model)), 23);
    EXPECT_EQ(CurveResourceNumber(Key(288, false, false, model)), 25);
    EXPECT_EQ(CurveResourceNumber(Key(264, true, true, model)), 27);
    EXPECT_EQ(CurveResourceNumber(Key(288, true, true, model)), 28);
    EXPECT_EQ(CurveResourceNumber(Key(263, false, true, model)), 26);
    Curves a, b;
    ASSERT_EQ(LoadStoredCurves(Key(264, false, false, model), a.red, a.green, a.blue), 1);
    ASSERT_EQ(LoadStoredCurves(Key(288, false, false, model), b.red, b.green, b.blue), 1);
    EXPECT_FALSE(std::equal(std::begin(a.green), std::end(a.green), std::begin(b.green)));
}

TEST(CurveSelection, ThirdFamilyWithNonZeroVariantFallsBack) {
    EXPECT_EQ(CurveResourceNumber(Key(264, true, false, ModelOf(Family::F3, 0))), 4);
    // Variant 1 of the third family selects 10 instead of its own table 4.
    EXPECT_EQ(CurveResourceNumber(Key(264, true, false, ModelOf(Family::F3, 1))), 10);
    EXPECT_EQ(CurveResourceNumber(Key(288, true, true, ModelOf(Family::F3, 0))), 8);
}

TEST(CurveSelection, NinthFamilyFilmOtherLayoutUsesTheFallBack) {
    // For the ninth family, film with 288 patches falls back to 12, while with 264 patches it has
    // its own table 47.
    EXPECT_EQ(CurveResourceNumber(Key(288, true, false, ModelOf(Family::F9))), 12);
    EXPECT_EQ(CurveResourceNumber(Key(264, true, false, ModelOf(Family::F9))), 47);
}

TEST(CurveSelection, SharedCodeSelectsByVariant) {
    // kSharedFamilyCode selects by variant: 2 gives 2, 0 gives 41 and 1 gives 7.
    EXPECT_EQ(CurveResourceNumber(Key(264, true, true, MakeModelId(kSharedFamilyCode, 2))), 2);
    EXPECT_EQ(CurveResourceNumber(Key(264, true, true, MakeModelId(kSharedFamilyCode, 0))), 41);
    EXPECT_EQ(CurveResourceNumber(Key(264, true, true, MakeModelId(kSharedFamilyCode, 1))), 7);
}

TEST(CurveSelection, EveryStoredTableIsReachableAndEverySelectionLoads) {
    // These are an unlisted code, the shared code with variant 2, and each family's first code,
    // each tried with both counts, both media and both present flags.
    std::vector<int32_t> models = {MakeModelId(0x7777, 0), MakeModelId(kSharedFamilyCode, 2)};
    for (int f = 1; f <= kFamilyCount; ++f) models.push_back(ModelOf(static_cast<Family>(f)));
    std::set<int> reached;
    for (int32_t model : models)
        for (int count : {264, 288})
            for (bool film : {false, true})
                for (bool present : {false, true}) {
                    CurveKey key = Key(count, film, present, model);
                    reached.insert(CurveResourceNumber(key));
                    Curves c;
                    ASSERT_EQ(LoadStoredCurves(key, c.red, c.green, c.blue), 1);
                }
    EXPECT_EQ(reached.size(), 64u);
    EXPECT_EQ(reached.count(3), 0u);
}

// Checks that every byte is below 255 and that the 256 bytes never fall.
bool AtMost254AndMonotone(const uint8_t* t) {
    for (int i = 0; i < 256; ++i) {
        if (t[i] > 254) return false;
        if (i > 0 && t[i] < t[i - 1]) return false;
    }
    return true;
}

TEST(ByteTables, CurvesBecomeMonotoneTablesBelowFullScale) {
    for (int f = 0; f <= kFamilyCount; ++f)
        for (int count : {264, 288})
            for (bool film : {false, true}) {
                uint8_t r[256], g[256], b[256];
                // Index 0 stands for the unlisted code, and the others for each family's first
                // code.
                int32_t model = f == 0 ? MakeModelId(0x7777, 0) : ModelOf(static_cast<Family>(f));
                ASSERT_EQ(BuildByteTables(Key(count, film, false, model), r, g, b), 1);
                EXPECT_TRUE(AtMost254AndMonotone(r) && AtMost254AndMonotone(g) && AtMost254AndMonotone(b)) << f;
                EXPECT_EQ(r[0], 0);
                // Red starts at 0 and reaches at least 240, but never full scale, because of the
                // 254 cap.
                EXPECT_GE(r[255], 240);
            }
}

std::vector<uint8_t> ByteTablesOf(const CurveKey& key) {
    std::vector<uint8_t> t(768);
    EXPECT_EQ(BuildByteTables(key, t.data(), t.data() + 256, t.data() + 512), 1);
    return t;
}

TEST(ByteTables, FamiliesWithoutTheirOwnSetUseTheFourthFamilySet) {
    std::vector<uint8_t> f4 = ByteTablesOf(Key(288, true, false, ModelOf(Family::F4)));
    // On 288-patch film, the first family and the unlisted code share the fourth family's set,
    // while the fifth has its own; with 264 patches the first and fourth differ.
    EXPECT_EQ(ByteTablesOf(Key(288, true, false, ModelOf(Family::F1))), f4);
    EXPECT_EQ(ByteTablesOf(Key(288, true, false, MakeModelId(0x7777, 0))), f4);
    EXPECT_NE(ByteTablesOf(Key(288, true, false, ModelOf(Family::F5))), f4);
    EXPECT_NE(ByteTablesOf(Key(264, true, false, ModelOf(Family::F1))),
              ByteTablesOf(Key(264, true, false, ModelOf(Family::F4))));
    // Reflective media share one set for 264 patches and take the fourth
    // family's set of the other layout.
    EXPECT_EQ(ByteTablesOf(Key(264, false, false, ModelOf(Family::F7))),
              ByteTablesOf(Key(264, false, false, ModelOf(Family::F2))));
    // The seventh family's 264-patch reflective set differs from its 288-patch one, which is the
    // fourth family's set.
    EXPECT_NE(ByteTablesOf(Key(264, false, false, ModelOf(Family::F7))),
              ByteTablesOf(Key(288, false, false, ModelOf(Family::F7))));
    EXPECT_EQ(ByteTablesOf(Key(288, false, false, ModelOf(Family::F7))), f4);
    EXPECT_EQ(ByteTablesOf(Key(288, false, false, MakeModelId(0x7777, 0))), f4);
}

std::vector<uint8_t> ToneTableOf(const CurveKey& key) {
    std::vector<uint8_t> t(256);
    EXPECT_EQ(BuildToneTable(key, t.data()), 1);
    return t;
}

TEST(ToneTables, NonIdentityCurvesCapAt254) {
    for (int f = 0; f <= kFamilyCount; ++f)
        for (int count : {264, 288})
            for (bool film : {false, true}) {
                int32_t model = f == 0 ? MakeModelId(0x7777, 0) : ModelOf(static_cast<Family>(f));
                std::vector<uint8_t> t = ToneTableOf(Key(count, film, false, model));
                EXPECT_TRUE(AtMost254AndMonotone(t.data())) << f;
                EXPECT_EQ(t[0], 0);
                EXPECT_GE(t[255], 250);
            }
}

TEST(ToneTables, FallBackCurveDarkensShadowsSlightly) {
    // x = 48 / 256 × 65535 = 12287.8, so y = 9781 + 3087 × 1421.8 / 3017 ≈ 11235.8. Then 11235.8 /
    // 65535 × 255 ≈ 43.7, which truncates to 43.
    std::vector<uint8_t> t = ToneTableOf(Key(264, false, false, MakeModelId(0x7777, 0)));
    // Between (10866, 9781) and (13883, 12868): input 48/256 of full scale.
    double x = 48.0 / 256.0 * 65535.0;
    double y = 9781.0 + (12868.0 - 9781.0) * (x - 10866.0) / (13883.0 - 10866.0);
    EXPECT_EQ(t[48], static_cast<uint8_t>(y / 65535.0 * 255.0));
    // Every inner entry lies at or below its index, so the fall-back curve never lightens.
    for (int i = 1; i < 255; ++i) EXPECT_LE(t[i], i) << i;
}

TEST(ToneTables, OwnCurvesAndFallBacksByCase) {
    std::vector<uint8_t> fallback = ToneTableOf(Key(264, false, false, MakeModelId(0x7777, 0)));
    // The first family uses the fall-back tone table for 264-patch reflective media, while the
    // seventh has its own.
    EXPECT_EQ(ToneTableOf(Key(264, false, false, ModelOf(Family::F1))), fallback);
    EXPECT_NE(ToneTableOf(Key(264, false, false, ModelOf(Family::F7))), fallback);
    // Plain-curve models have their own curve for 264-patch film only.
    std::vector<uint8_t> plain = ToneTableOf(Key(264, true, false, ModelOf(Family::F3, 1)));
    EXPECT_EQ(ToneTableOf(Key(264, true, false, ModelOf(Family::F9))), plain);
    EXPECT_NE(ToneTableOf(Key(264, true, false, MakeModelId(0x7777, 0))), plain);
    // With 288-patch film the ninth family matches the unlisted code, and the first family's film
    // table differs from its reflective one.
    EXPECT_EQ(ToneTableOf(Key(288, true, false, ModelOf(Family::F9))),
              ToneTableOf(Key(288, true, false, MakeModelId(0x7777, 0))));
    EXPECT_NE(ToneTableOf(Key(288, true, false, ModelOf(Family::F1))),
              ToneTableOf(Key(288, false, false, ModelOf(Family::F1))));
}

TEST(ToneTables, ApplyingMapsEveryLightnessByte) {
    std::vector<uint8_t> table(256);
    // The inverted table makes every mapped byte differ from its input, so a byte left unmapped
    // would show.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    std::vector<uint8_t> lightness(kLightnessBytes);
    for (int i = 0; i < kLightnessBytes; ++i) lightness[i] = static_cast<uint8_t>(i / 16);
    ASSERT_EQ(ApplyToneTable(table.data(), lightness.data()), 1);
    for (int i = 0; i < kLightnessBytes; ++i) ASSERT_EQ(lightness[i], 255 - i / 16) << i;
    // A null table is refused with 0.
    EXPECT_EQ(ApplyToneTable(nullptr, lightness.data()), 0);
}

}  // namespace
}  // namespace profgen
