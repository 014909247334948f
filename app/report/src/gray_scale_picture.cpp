/*
 * Draws the gray-scale steps as one SVG of two stacked panels: L* on a fixed 0 to 100 scale above,
 * and a* and b* on a symmetric scale below. GrayScalePicture keeps only the neutral patches and
 * sizes the lower panel from their largest chroma. It then draws the axes first, so the traces,
 * legends and step labels lie over them.
 */
#include <algorithm>
#include <cmath>

#include "base/string_table.h"
#include "base/decimal_text.h"
#include "engine/reference/patch_tables.h"
#include "pictures.h"
#include "svg.h"

namespace tqx::report {
namespace {

constexpr int kWidth = 620;
constexpr int kLeft = 44, kRight = 90;  // figures on the left, the legend on the right
constexpr int kPanel = 200;             // height of each of the two panels
constexpr int kTop = 12, kBetween = 34, kBottom = 34;
// The a*b* panel's half-range never drops below this, so near-zero values still get a scale of -5
// to 5.
constexpr double kLeastChroma = 5.0;

struct Panel {
    double top, low, high;  // the panel's top edge and its value range
    // Maps a value to y with high at the top edge. In the L* panel (top 12, range 0 to 100), L*
    // 100 maps to 12 and L* 0 maps to 212.
    double Y(double v) const { return top + (high - v) / (high - low) * kPanel; }
};

// Centres step n in the nth of kNeutralCount equal slots of the 486-unit plot width. Steps start
// at 1, hence the minus one half.
double X(int step) { return kLeft + (step - 0.5) * double(kWidth - kLeft - kRight) / engine::kNeutralCount; }

void Axes(Svg& svg, const Panel& panel, double gridStep) {
    svg.Rect(kLeft, panel.top, kWidth - kLeft - kRight, kPanel, "#fafafa", "stroke=\"#999\"");
    // The tolerance keeps the top grid line when repeated addition of a fractional step lands just
    // above high. For chroma 7 the step is 3.5, and lines fall at -7, -3.5, 0, 3.5 and 7.
    for (double v = panel.low; v <= panel.high + 1e-9; v += gridStep) {
        svg.Line(kLeft, panel.Y(v), kWidth - kRight, panel.Y(v), v == 0 ? "#888" : "#ddd");
        svg.Text(kLeft - 6, panel.Y(v) + 4, base::Fixed(v, 0), "end", "font-size=\"11\" fill=\"#444\"");
    }
}

// One quantity along the steps: reference dashed, profile solid.
void Trace(Svg& svg, const Panel& panel, const std::vector<const PatchView*>& steps, int channel,
           const std::string& colour) {
    Points reference, profile;
    for (const PatchView* s : steps) {
        reference.emplace_back(X(s->place.column), panel.Y(s->reference[channel]));
        profile.emplace_back(X(s->place.column), panel.Y(s->profile[channel]));
    }
    svg.Polyline(reference, colour, "stroke-width=\"1.5\" stroke-dasharray=\"5 4\"");
    svg.Polyline(profile, colour, "stroke-width=\"2\"");
    for (const auto& [x, y] : profile) svg.Circle(x, y, 2.5, colour);
}

void Legend(Svg& svg, double y, const std::string& name, const std::string& colour) {
    svg.Line(kWidth - kRight + 10, y, kWidth - kRight + 30, y, colour, "stroke-width=\"2\"");
    svg.Text(kWidth - kRight + 36, y + 4, name, "start", "font-size=\"12\"");
}

}  // namespace

std::string GrayScalePicture(const std::vector<PatchView>& patches) {
    std::vector<const PatchView*> steps;
    for (const PatchView& p : patches)
        if (p.place.Neutral()) steps.push_back(&p);
    // The half-range is the largest absolute a* or b* of any step, reference or profile, rounded
    // up but never below kLeastChroma. A b* of -8.2 gives a panel from -9 to 9.
    double chroma = kLeastChroma;
    for (const PatchView* s : steps)
        for (int c : {1, 2})
            chroma = std::max({chroma, std::ceil(std::abs(s->reference[c])), std::ceil(std::abs(s->profile[c]))});
    const Panel lightness{kTop, 0.0, 100.0};
    const Panel colour{kTop + kPanel + kBetween, -chroma, chroma};
    Svg svg(kWidth, kTop + 2 * kPanel + kBetween + kBottom, base::StringOrEmpty(base::quality::kGrayScalePicture));
    Axes(svg, lightness, 20.0);
    Axes(svg, colour, chroma / 2.0);
    Trace(svg, lightness, steps, 0, "#333333");
    Trace(svg, colour, steps, 1, "#c0307a");
    Trace(svg, colour, steps, 2, "#2f6fc0");
    Legend(svg, lightness.top + 16, "L*", "#333333");
    Legend(svg, colour.top + 16, "a*", "#c0307a");
    Legend(svg, colour.top + 36, "b*", "#2f6fc0");
    for (int step = 1; step <= engine::kNeutralCount; step += 1)
        if (step == 1 || step % 4 == 0)
            svg.Text(X(step), colour.top + kPanel + 16, std::to_string(step), "middle", "font-size=\"11\" fill=\"#444\"");
    svg.Text((kLeft + kWidth - kRight) / 2.0, colour.top + kPanel + 31, base::StringOrEmpty(base::quality::kStep),
             "middle", "font-size=\"12\"");
    return svg.Finish();
}

}  // namespace tqx::report
