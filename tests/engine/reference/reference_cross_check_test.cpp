// Our reader against LittleCMS 2's IT8 parser on the bundled target files:
// the same patches in the same order with the same six values.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <string>

#include "engine/reference/reference_data.h"
#include "reference_test_files.h"

namespace tqx::engine {
namespace {

// One bundled file with its entry count and the two flags it should report.
struct Bundled {
    const char* file;
    int entries;
    bool kodak;
    bool film;
};

class BundledTarget : public ::testing::TestWithParam<Bundled> {};

// The short name of record k of the layout: "A1" ... "L22", then "N0" ... "N23".
std::string LayoutName(const PatchLayout& layout, int k) {
    const auto grid = layout.GridPositions();
    if (k < static_cast<int>(grid.size())) {
        // Grid row 1 maps to A, row 2 to B and so on. Neutrals are numbered from N0 after the last
        // grid position.
        std::string name(1, static_cast<char>('A' + grid[k].row - 1));
        return name.append(std::to_string(grid[k].column));
    }
    return std::string("N").append(std::to_string(k - static_cast<int>(grid.size())));
}

TEST_P(BundledTarget, MatchesTheLittleCmsParser) {
    const Bundled& b = GetParam();
    const std::string path = testing::BundledTarget(b.file);
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
    ASSERT_NE(it8, nullptr);
    // NUMBER_OF_SETS from the LittleCMS parse must equal the expected count before the records are
    // compared.
    const int sets = static_cast<int>(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    ASSERT_EQ(sets, b.entries);

    // The film check accepts the file only with the flag matching its kind.
    EXPECT_TRUE(CheckTargetDataFile(path, b.film));
    EXPECT_FALSE(CheckTargetDataFile(path, !b.film));
    // Passing the opposite of the expected flag shows that the file's content decides the result.
    const bool kodak = UpdateKodakFlag(path, !b.kodak);
    EXPECT_EQ(kodak, b.kodak);
    NeutralTable neutrals{};
    MeasurementTable measurements{};
    // ValueOr(0) turns a failed preparse into zero entries.
    const int n = PreparseTargetData(path, 16, neutrals, measurements).ValueOr(0);
    ASSERT_EQ(n, b.entries);
    PatchReferenceArray reference(n);
    ASSERT_TRUE(ReadReferenceData(path, n, kodak, reference));
    ASSERT_EQ(reference.StoredRecords(), n);

    const char* fields[] = {"XYZ_X", "XYZ_Y", "XYZ_Z", "LAB_L", "LAB_A", "LAB_B"};
    const PatchLayout layout = PatchLayout::For(n, kodak);
    int m = 0;
    for (int k = 0; k < n; ++k) {
        const char* name = cmsIT8GetPatchName(it8, k, nullptr);
        ASSERT_NE(name, nullptr);
        // Record k must normalise to the layout's k-th name, so records are stored in layout
        // order.
        EXPECT_EQ(NormaliseSampleName(name), LayoutName(layout, k)) << name;
        const PatchReference& r = reference.records[k];
        const double ours[] = {r.X, r.Y, r.Z, r.L, r.a, r.b};
        for (int f = 0; f < 6; ++f) {
            EXPECT_NEAR(ours[f], cmsIT8GetDataDbl(it8, name, fields[f]), 1e-5) << name << " " << fields[f];
        }
        const std::string shortName = NormaliseSampleName(name);
        const int column = std::stoi(shortName.substr(1));
        // Grid patches in rows A to H at columns 20 to 22 are left out of the measurement table,
        // and everything else, neutrals included, fills it in order. For 288 entries that is 288 -
        // 8 * 3 = 264.
        if (shortName[0] != 'N' && shortName[0] <= 'H' && column >= 20) continue;
        ASSERT_LT(m, kMaxPatches);
        EXPECT_NEAR(measurements[m].X, r.X, 1e-12) << name;
        EXPECT_NEAR(measurements[m].Z, r.Z, 1e-12) << name;
        ++m;
    }
    EXPECT_EQ(m, 264);
    // Every neutral slot must be filled after the preparse.
    for (int k = 0; k < kNeutralCount; ++k) EXPECT_TRUE(IsPresentNeutral(neutrals[k])) << k;
    cmsIT8Free(it8);
}

INSTANTIATE_TEST_SUITE_P(Files, BundledTarget,
                         ::testing::Values(Bundled{"R080311.Q60", 288, false, false},
                                           Bundled{"Q60R1_200402.Q60", 264, true, false},
                                           Bundled{"E080311.Q60", 288, false, true}));

// In each file the gray scale's Y falls strictly from N0 onward.
TEST(BundledTargets, GrayScaleRunsLightestFirst) {
    for (const char* file : {"R080311.Q60", "Q60R1_200402.Q60", "E080311.Q60"}) {
        NeutralTable neutrals{};
        MeasurementTable measurements{};
        ASSERT_GT(PreparseTargetData(testing::BundledTarget(file), 16, neutrals, measurements).ValueOr(0), 0);
        for (int k = 1; k < kNeutralCount; ++k) EXPECT_LT(neutrals[k].Y, neutrals[k - 1].Y) << file << " " << k;
    }
}

}  // namespace
}  // namespace tqx::engine
