/*
 * Reads the red, green and blue tone curves of an ICC profile with Little CMS, sampling each one
 * at evenly spaced inputs. It then plots the curves as an SVG chart with a grid, a dashed identity
 * diagonal and a legend. ReadToneCurves produces what ToneCurvePicture draws. A channel stays
 * empty when its tag is missing, and all three stay empty when the profile cannot be opened.
 */
#include <lcms2.h>

#include "base/string_table.h"
#include "base/decimal_text.h"
#include "pictures.h"
#include "svg.h"

namespace tqx::report {
namespace {

constexpr int kSamples = 256;
constexpr int kPlot = 300;
constexpr int kLeft = 44, kTop = 12, kBottom = 40, kRight = 16;
constexpr const char* kChannels[3] = {"R", "G", "B"};

// Input i/(kSamples-1) runs from 0 to 1 inclusive, so both ends of the curve are sampled.
std::vector<double> Sampled(const cmsToneCurve* curve) {
    std::vector<double> values;
    for (int i = 0; i < kSamples; ++i)
        values.push_back(cmsEvalToneCurveFloat(curve, static_cast<float>(i) / (kSamples - 1)));
    return values;
}

}  // namespace

ToneCurves ReadToneCurves(const std::filesystem::path& profile) {
    ToneCurves curves;
    cmsHPROFILE handle = cmsOpenProfileFromFile(profile.c_str(), "r");
    // When the profile cannot be opened, all channels stay empty and there is no handle to close.
    if (!handle) return curves;
    const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c)
        if (auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(handle, tags[c])))
            curves.channels[c] = Sampled(curve);
    // The curve read from the tag belongs to the profile handle, so sampling has to finish before
    // the handle is closed.
    cmsCloseProfile(handle);
    return curves;
}

std::string ToneCurvePicture(const ToneCurves& curves) {
    Svg svg(kLeft + kPlot + kRight, kTop + kPlot + kBottom, base::StringOrEmpty(base::quality::kToneCurves));
    auto x = [](double v) { return kLeft + v * kPlot; };
    // The y axis is flipped so that 1 is at the top: y(1) = 12 and y(0) = 12 + 300 = 312.
    auto y = [](double v) { return kTop + (1.0 - v) * kPlot; };
    svg.Rect(kLeft, kTop, kPlot, kPlot, "#fafafa", "stroke=\"#999\"");
    // Grid lines and axis labels are drawn at 0, 0.25, 0.5, 0.75 and 1 on both axes.
    for (int i = 0; i <= 4; ++i) {
        const double v = i / 4.0;
        svg.Line(x(v), y(0), x(v), y(1), "#e0e0e0");
        svg.Line(x(0), y(v), x(1), y(v), "#e0e0e0");
        svg.Text(x(v), y(0) + 15, base::Fixed(v, 2), "middle", "font-size=\"11\" fill=\"#444\"");
        svg.Text(x(0) - 6, y(v) + 4, base::Fixed(v, 2), "end", "font-size=\"11\" fill=\"#444\"");
    }
    svg.Line(x(0), y(0), x(1), y(1), "#bbb", "stroke-dasharray=\"4 4\"");
    const char* colours[3] = {"#d03030", "#30a040", "#3050d0"};
    for (int c = 0; c < 3; ++c) {
        Points points;
        const std::vector<double>& values = curves.channels[c];
        // An empty channel adds no points. Otherwise sample i is placed at x = i/(count-1).
        for (size_t i = 0; i < values.size(); ++i)
            points.emplace_back(x(double(i) / double(values.size() - 1)), y(values[i]));
        svg.Polyline(points, colours[c], "stroke-width=\"1.8\"");
        // Legend entries are stacked 18 units apart above the 0.25 line: R at y(0.25)-36, G at
        // -18, B at y(0.25).
        const double y0 = y(0.25) - 18.0 * (2 - c);  // R on top
        svg.Line(x(0.72), y0, x(0.82), y0, colours[c], "stroke-width=\"2\"");
        svg.Text(x(0.85), y0 + 4, kChannels[c], "start", "font-size=\"12\"");
    }
    svg.Text(x(0.5), y(0) + 32, base::StringOrEmpty(base::quality::kInput), "middle", "font-size=\"12\"");
    svg.Text(x(0) + 8, y(1) + 16, base::StringOrEmpty(base::quality::kOutput), "start", "font-size=\"12\"");
    return svg.Finish();
}

}  // namespace tqx::report
