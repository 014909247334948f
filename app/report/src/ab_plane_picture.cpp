/*
 * Draws a report's a*b* plane as SVG: a square grid sized to the data with, for each patch, a dot
 * at its reference a*, b* and an arrow to where the profile puts it, coloured by the difference.
 * Each patch's marks are grouped under a title giving its name and its difference to two decimals.
 */
#include <algorithm>
#include <cmath>

#include "base/string_table.h"
#include "base/decimal_text.h"
#include "pictures.h"
#include "svg.h"

namespace tqx::report {
namespace {

constexpr int kSize = 520;       // the plane's square
constexpr int kMargin = 36;      // room for the axis figures
constexpr double kGridStep = 20.0;
constexpr double kLeastReach = 40.0;

// The half-width of the plane: every colour fits, in whole grid steps.
double Reach(const std::vector<PatchView>& patches) {
    double reach = kLeastReach;
    for (const PatchView& p : patches)
        for (double v : {p.reference[1], p.reference[2], p.profile[1], p.profile[2]})
            reach = std::max(reach, std::ceil(std::abs(v) / kGridStep) * kGridStep);
    return reach;
}

constexpr double kTip = 6.0;  // length of an arrow's head

// A line with a filled head at its end; a head alone would hide a short one.
void Arrow(Svg& svg, double x1, double y1, double x2, double y2, const std::string& colour) {
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    svg.Line(x1, y1, x2, y2, colour, "stroke-width=\"1.6\"");
    // A line shorter than the head is drawn without one.
    if (length < kTip) return;
    const double ux = dx / length, uy = dy / length;
    // The head is a triangle from the tip back kTip along the line, with a base kTip wide across
    // it.
    const double bx = x2 - ux * kTip, by = y2 - uy * kTip;
    svg.Raw("<path d=\"M" + Coordinate(x2) + "," + Coordinate(y2) + " L" + Coordinate(bx - uy * kTip / 2) + "," +
            Coordinate(by + ux * kTip / 2) + " L" + Coordinate(bx + uy * kTip / 2) + "," +
            Coordinate(by - ux * kTip / 2) + " z\" fill=\"" + colour + "\"/>");
}

}  // namespace

std::string AbPlanePicture(const std::vector<PatchView>& patches) {
    const double reach = Reach(patches);
    const double scale = kSize / (2 * reach);
    // a runs left to right and b is flipped so that positive b* points up; -reach maps to the
    // margin.
    auto x = [&](double a) { return kMargin + (a + reach) * scale; };
    auto y = [&](double b) { return kMargin + (reach - b) * scale; };
    Svg svg(kSize + 2 * kMargin, kSize + 2 * kMargin, base::StringOrEmpty(base::quality::kAbPlane));
    svg.Rect(kMargin, kMargin, kSize, kSize, "#fafafa", "stroke=\"#999\"");
    const std::string font = "font-size=\"11\" fill=\"#444\"";
    // The small allowance keeps the last line at +reach despite rounding in the repeated
    // additions.
    for (double v = -reach; v <= reach + 1e-9; v += kGridStep) {
        // The axes through zero are drawn darker and thicker than the rest of the grid.
        const std::string grid = v == 0 ? "stroke-width=\"1.2\"" : "stroke-width=\"0.5\"";
        svg.Line(x(v), y(-reach), x(v), y(reach), v == 0 ? "#666" : "#ddd", grid);
        svg.Line(x(-reach), y(v), x(reach), y(v), v == 0 ? "#666" : "#ddd", grid);
        svg.Text(x(v), y(-reach) + 16, base::Fixed(v, 0), "middle", font);
        svg.Text(x(-reach) - 6, y(v) + 4, base::Fixed(v, 0), "end", font);
    }
    svg.Text(x(reach) - 4, y(0) - 6, "a*", "end", "font-size=\"13\" font-style=\"italic\"");
    svg.Text(x(0) + 6, y(reach) + 14, "b*", "start", "font-size=\"13\" font-style=\"italic\"");
    for (const PatchView& p : patches) {
        svg.BeginTitled(p.name + ": " + base::Fixed(p.difference, 2));
        svg.Circle(x(p.reference[1]), y(p.reference[2]), 3.2, p.referenceColour, "stroke=\"#333\" stroke-width=\"0.6\"");
        Arrow(svg, x(p.reference[1]), y(p.reference[2]), x(p.profile[1]), y(p.profile[2]),
              DifferenceColour(p.difference));
        svg.EndGroup();
    }
    return svg.Finish();
}

}  // namespace tqx::report
