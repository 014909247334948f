// The patch grid of an IT8.7 target derived from its three registration
// marks: the marks span 23 column pitches across and 13 row pitches down,
// and the gray-scale row lies 14.5 row pitches below the upper-left mark.
#pragma once

#include <array>
#include <vector>

#include "engine/reference/patch_tables.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

// Lengths and directions of the marks' rectangle, recomputed from the marks
// every time the grid is used so that a moved mark always takes effect.
struct GridGeometry {
    double W = 0.0;            // UL to UR
    double H = 0.0;            // UR to BR
    double rowAngle = 0.0;     // direction of a row, UL towards UR
    double columnAngle = 0.0;  // direction of a column, UR towards BR
};

GridGeometry MeasureGrid(const RegistrationMarks& marks);

// UL left of UR and BR and above BR, UR above BR: marks a grid can be laid
// through.
bool MarksOrdered(const RegistrationMarks& marks);

// Ordered marks whose patch pitches leave room for a sampling window each,
// along rows and columns, and whose corner at UR is near a right angle:
// anything less samples the same pixels for different patches.
bool MarksSpanGrid(const RegistrationMarks& marks);

enum class GridStep {
    AlongColumn = 0,  // length H, 13 pitches
    AlongRow = 1,     // length W, 23 pitches
};

// origin + k pitches in the direction angle, each coordinate truncated
// toward zero.
base::PixelPoint GridPoint(const GridGeometry& grid, GridStep mode, base::PixelPoint origin, double angle, double k);

// Centre of grid patch (row 1-12, column 1-22).
base::PixelPoint PatchCentre(const GridGeometry& grid, const RegistrationMarks& marks, int row, int column);

// Centre of gray-scale step 0-23 (0 under UL, 23 under UR).
base::PixelPoint NeutralCentre(const GridGeometry& grid, const RegistrationMarks& marks, int index);

// The centres the image view draws over the scan.
struct PatchOverlay {
    std::array<std::array<base::PixelPoint, kGridColumns>, kGridRows> grid{};  // [row - 1][column - 1]
    std::array<base::PixelPoint, kNeutralCount> neutrals{};
    int markerSize = 0;  // an eighth of a patch pitch
};

// Fills overlay with all 12 x 22 grid centres (whatever the layout) and the
// 24 gray-scale centres. False, with nothing computed, when the marks are
// not ordered (UL left of UR and BR, above BR; UR above BR); false too when
// a centre falls outside the image.
bool ComputePatchCentres(const TargetImage& image, PatchOverlay& overlay);

// The 10 x 10 pixel window sampled around a centre.
inline constexpr int kSampleWindow = 10;
inline constexpr int kSampleWindowOffset = 5;  // top-left pixel = centre - 5

bool WindowInside(const TargetImage& image, base::PixelPoint centre);

// The centres of the layout's records, in record order: the grid positions
// of the entry count and maker row by row, then the 24 gray-scale steps.
std::vector<base::PixelPoint> LayoutCentres(const RegistrationMarks& marks, int entryCount, bool kodakTarget);

// True when every sampling window of the layout (the grid positions of the
// entry count and maker, and the 24 gray-scale steps) lies inside the image.
bool SamplingAreaInside(const TargetImage& image, int entryCount, bool kodakTarget);

}  // namespace tqx::engine
