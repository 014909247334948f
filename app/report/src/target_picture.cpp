/*
 * Draws the target as an SVG picture: a labelled grid of patch cells with a strip of neutral
 * patches below it. TargetPicture first paints every grid position plain gray and then draws each
 * given patch over that. Cell maps a patch's place to its box, so the background and the patches
 * use the same placement rule. Each patch is split into a reference half and a profile half, with
 * its difference printed inside and repeated in the tooltip title.
 */
#include <algorithm>

#include "base/string_table.h"
#include "base/decimal_text.h"
#include "engine/reference/patch_tables.h"
#include "pictures.h"
#include "svg.h"

namespace tqx::report {
namespace {

// Side of one patch cell in SVG units; the left margin and top margin each reserve kLabels units
// for the row and column labels.
constexpr int kCell = 38;         // a patch's square
constexpr int kLabels = 22;       // row letters on the left, column numbers on top
constexpr int kGap = 14;          // between the grid and the gray scale
constexpr int kLabelFont = 11;
constexpr int kFigureFont = 9;

struct CellBox {
    double x, y, w, h;
};

// Rows and columns are 1-based. For a grid patch at row 2, column 3 the box is x = 22 + 2*38 = 98,
// y = 22 + 38 = 60, 38 square. Neutral patches share the whole grid width equally and sit one gap
// below the last grid row.
CellBox Cell(const engine::PatchPlace& place) {
    if (!place.Neutral())
        return {double(kLabels + (place.column - 1) * kCell), double(kLabels + (place.row - 1) * kCell), kCell, kCell};
    const double width = double(engine::kGridColumns * kCell) / engine::kNeutralCount;
    return {kLabels + (place.column - 1) * width, double(kLabels + engine::kGridRows * kCell + kGap), width, kCell};
}

void Patch(Svg& svg, const PatchView& patch) {
    const CellBox box = Cell(patch.place);
    // BeginTitled opens a group whose title becomes the tooltip; it must be closed by the EndGroup
    // at the end of this function.
    svg.BeginTitled(patch.name + ": " + base::StringOrEmpty(base::quality::kDifference) + " " +
                    base::Fixed(patch.difference, 2));
    svg.Rect(box.x, box.y, box.w / 2, box.h, patch.referenceColour);
    svg.Rect(box.x + box.w / 2, box.y, box.w / 2, box.h, patch.profileColour);
    // The white outline is drawn after both halves so it sits on top of them.
    svg.Rect(box.x, box.y, box.w, box.h, "none", "stroke=\"#ffffff\" stroke-width=\"1\"");
    // The ink is chosen from the average of the first components of the reference and profile
    // values, so the figure stays readable over both halves.
    const std::string ink = TextColourOn((patch.reference[0] + patch.profile[0]) / 2);
    // The baseline is 4 units above the cell's bottom edge, so the figure sits inside the cell.
    svg.Text(box.x + box.w / 2, box.y + box.h - 4, base::Fixed(patch.difference, 1), "middle",
             "font-size=\"" + std::to_string(kFigureFont) + "\" fill=\"" + ink + "\"");
    svg.EndGroup();
}

void Labels(Svg& svg) {
    const std::string font = "font-size=\"" + std::to_string(kLabelFont) + "\" fill=\"#444\"";
    for (int row = 1; row <= engine::kGridRows; ++row)
        svg.Text(kLabels / 2.0, kLabels + (row - 0.5) * kCell + 4, std::string(1, char('A' + row - 1)), "middle", font);
    for (int column = 1; column <= engine::kGridColumns; ++column)
        svg.Text(kLabels + (column - 0.5) * kCell, kLabels - 7, std::to_string(column), "middle", font);
}

}  // namespace

std::string TargetPicture(const std::vector<PatchView>& patches) {
    // The extra 2 units keep the right-hand outline from being clipped.
    const int width = kLabels + engine::kGridColumns * kCell + 2;
    // One extra cell height plus the gap leaves room for the neutral strip under the grid.
    const int height = kLabels + (engine::kGridRows + 1) * kCell + kGap + 2;
    Svg svg(width, height, base::StringOrEmpty(base::quality::kTargetPicture));
    Labels(svg);
    // The positions this target lacks stay a plain gray.
    for (int row = 1; row <= engine::kGridRows; ++row)
        for (int column = 1; column <= engine::kGridColumns; ++column) {
            const CellBox box = Cell(engine::PatchPlace{row, column});
            svg.Rect(box.x, box.y, box.w, box.h, "#e4e4e4", "stroke=\"#ffffff\"");
        }
    // Patches are drawn after the gray background so they cover it; a grid position with no patch
    // keeps its gray.
    for (const PatchView& patch : patches) Patch(svg, patch);
    return svg.Finish();
}

}  // namespace tqx::report
