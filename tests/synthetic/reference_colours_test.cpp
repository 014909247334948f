// The synthetic scanner's reading of reference files through LittleCMS,
// checked against the program's own reader: two readers that share no code
// must place the same colours, and the renderer's reader must refuse what it
// cannot place rather than draw another target.
#include "synthetic/reference_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "reference_test_files.h"
#include "synthetic_target_scan.h"

namespace tqx {
namespace {

using testing::BundledTarget;
using testing::MakeTargetText;
using testing::TargetText;
using testing::TempFile;

// The colours as the program's reader gives them: its values in the order of
// its patch layout, then the gray scale.
synth::TargetColours ProgramColours(const std::string& file) {
    const testing::TargetReference reference = testing::ReferenceOf(file);
    synth::TargetColours colours;
    size_t record = 0;
    for (const engine::GridPosition& p : engine::PatchLayout::For(reference.count, reference.kodak).GridPositions()) {
        const PatchReference& r = reference.values.records[record++];
        colours.grid[static_cast<size_t>(p.row - 1)][static_cast<size_t>(p.column - 1)] = {r.X, r.Y, r.Z, true};
    }
    for (synth::PatchColour& step : colours.neutrals) {
        const PatchReference& r = reference.values.records[record++];
        step = {r.X, r.Y, r.Z, true};
    }
    return colours;
}

// The program keeps reference values in single precision.
void ExpectSameColour(const synth::PatchColour& a, const synth::PatchColour& b, const std::string& where) {
    ASSERT_EQ(a.present, b.present) << where;
    EXPECT_FLOAT_EQ(a.X, b.X) << where;
    EXPECT_FLOAT_EQ(a.Y, b.Y) << where;
    EXPECT_FLOAT_EQ(a.Z, b.Z) << where;
}

void ExpectSameColours(const synth::TargetColours& a, const synth::TargetColours& b) {
    for (int r = 0; r < synth::kGridRows; ++r)
        for (int c = 0; c < synth::kGridColumns; ++c)
            ExpectSameColour(a.grid[r][c], b.grid[r][c], std::string(1, char('A' + r)) + std::to_string(c + 1));
    for (int s = 0; s < synth::kNeutralSteps; ++s)
        ExpectSameColour(a.neutrals[s], b.neutrals[s], "GS" + std::to_string(s));
}

// The bundled files: full LaserSoft targets (A01, GS0 ... GS23) and a Kodak
// one (19 columns in rows A-H, Dmin and Dmax).
TEST(ReferenceColours, BundledFilesGiveTheColoursOfTheProgramsReader) {
    for (const char* name : {"R080311.Q60", "E080311.Q60", "Q60R1_200402.Q60"}) {
        SCOPED_TRACE(name);
        synth::TargetColours read;
        std::string why;
        ASSERT_TRUE(synth::ReadReferenceColours(BundledTarget(name), read, &why)) << why;
        ExpectSameColours(read, ProgramColours(BundledTarget(name)));
    }
}

// The simulated scanner reads the target in the desktop program's process,
// under the environment's locale: a decimal comma changes no colour, and
// the program's reader agrees there too.
TEST(ReferenceColours, ADecimalCommaLocaleReadsTheSameColours) {
    const std::string file = BundledTarget("R080311.Q60");
    synth::TargetColours plain;
    ASSERT_TRUE(synth::ReadReferenceColours(file, plain));
    testing::CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << testing::kNoCommaLocale;
    synth::TargetColours comma;
    std::string why;
    ASSERT_TRUE(synth::ReadReferenceColours(file, comma, &why)) << why;
    ExpectSameColours(comma, plain);
    ExpectSameColours(ProgramColours(file), plain);
}

// The names place the patches, not their order in the file.
TEST(ReferenceColours, PatchesGoWhereTheirNamesSayInAnyOrder) {
    TargetText text;
    text.names = testing::KodakTargetNames();
    const TempFile inOrder(MakeTargetText(text));
    std::reverse(text.names.begin(), text.names.end());
    const TempFile reversed(MakeTargetText(text));
    synth::TargetColours a, b;
    ASSERT_TRUE(synth::ReadReferenceColours(inOrder.path(), a));
    ASSERT_TRUE(synth::ReadReferenceColours(reversed.path(), b));
    EXPECT_TRUE(a.grid[0][0].present && !a.grid[0][19].present && a.grid[8][21].present);
    // Reversed, the first entry's values now belong to the last patch named.
    EXPECT_DOUBLE_EQ(b.neutrals[23].X, a.grid[0][0].X);
    EXPECT_DOUBLE_EQ(b.grid[0][0].X, a.neutrals[23].X);
    EXPECT_DOUBLE_EQ(a.neutrals[0].Y, testing::EntryValue(240, 1));  // Dmin follows the 240 grid patches
}

std::string WithLine(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReferenceColours, RefusesWhatItCannotPlaceAndKeepsTheColours) {
    TargetText full;
    full.names = testing::FullTargetNames();
    const std::string good = MakeTargetText(full);
    TargetText stepMissing = full;
    stepMissing.names.erase(std::find(stepMissing.names.begin(), stepMissing.names.end(), "GS5"));
    TargetText grayOnly;
    grayOnly.names = testing::GrayNames(false);
    const std::string binary("\x00\x01\x02\xff\xfe garbage", 14);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no IT8 text", binary},
        {"empty", ""},
        {"no XYZ_Z field", WithLine(good, "\tXYZ_Z\t", "\tXYZ_W\t")},
        {"a row beyond L", WithLine(good, "A01\t", "M01\t")},
        {"a column beyond 22", WithLine(good, "A01\t", "A23\t")},
        {"a step beyond GS23", WithLine(good, "GS23\t", "GS24\t")},
        {"a patch named twice", WithLine(good, "A02\t", "A1\t")},
        {"a value that is no number", WithLine(good, "A01\t1.000", "A01\tone")},
        {"a gray step missing", MakeTargetText(stepMissing)},
        {"a gray scale alone", MakeTargetText(grayOnly)},
        {"fewer sets than announced", WithLine(good, "NUMBER_OF_SETS\t288", "NUMBER_OF_SETS\t289")},
        {"no sets", WithLine(good, "NUMBER_OF_SETS\t288", "NUMBER_OF_SETS\t0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFile file(c.text);
        synth::TargetColours colours;
        colours.neutrals[0] = {1.0, 2.0, 3.0, true};
        std::string why;
        EXPECT_FALSE(synth::ReadReferenceColours(file.path(), colours, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_DOUBLE_EQ(colours.neutrals[0].Y, 2.0);
        EXPECT_FALSE(colours.grid[0][0].present);
    }
    synth::TargetColours colours;
    EXPECT_FALSE(synth::ReadReferenceColours("/nonexistent/target.Q60", colours));
}

}  // namespace
}  // namespace tqx
