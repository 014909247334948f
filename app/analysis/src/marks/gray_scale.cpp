#include "marks/gray_scale.h"

#include "marks/cells.h"
#include "marks/registration.h"

namespace tqx::analysis {
namespace {

// From its lightest to its darkest step the gray scale falls by at least
// this much (tones summed over the channels); a print's or film's falls by
// more than 1.5.
constexpr double kGrayFall = 0.25;
constexpr double kOneReversal = 0.6;

}  // namespace

GrayScaleCheck CheckGrayScale(const ScanReader& scan, const Lattice& marks) {
    GrayScaleCheck check;
    float first = 0.0f, previous = 0.0f, previousSpread = 0.0f;
    for (int32_t s = 0; s < it8chart::kGraySteps; ++s) {
        const CellColour step = SampleCell(scan, marks, s, it8chart::kGrayRow);
        if (!step.inside) return check;
        const float level = step.rgb[0] + step.rgb[1] + step.rgb[2];
        if (s == 0) first = level;
        if (s > 0 && level > previous + ColourTolerance(step.spread, previousSpread)) ++check.reversals;
        previous = level;
        previousSpread = step.spread;
    }
    check.inside = true;
    check.fall = first - previous;
    if (check.fall >= kGrayFall)
        check.confidence = check.reversals == 0 ? 1.0 : check.reversals == 1 ? kOneReversal : 0.0;
    return check;
}

}  // namespace tqx::analysis
