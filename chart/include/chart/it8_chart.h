// The physical layout of an IT8.7 target (IT8.7/1 film and IT8.7/2 prints
// alike), in patch pitches from the upper-left registration mark. The mark
// finder, the patch grid, the synthetic renderer and the simulated scanner's
// bed all lay the same chart, so it is described here once. Constants only:
// the header links to nothing, and the plugins include it as they include
// their interfaces.
#pragma once

namespace it8chart {

// The patch grid: rows A-L, columns 1-22. The centre of the patch in row r
// (1 for A) and column c lies c column pitches right of the upper-left mark
// and r row pitches below it.
inline constexpr int kRows = 12;
inline constexpr int kColumns = 22;

// The other two marks: the upper-right one 23 column pitches right of the
// upper-left one, the bottom-right one 13 row pitches below the upper-right.
inline constexpr int kMarkColumns = 23;
inline constexpr int kMarkRows = 13;

// The gray scale: 24 steps, lightest first, on a row 14.5 row pitches below
// the upper-left mark, below and beyond the bottom-right one; step s (0-23)
// lies s column pitches right of the upper-left mark.
inline constexpr int kGraySteps = 24;
inline constexpr double kGrayRow = 14.5;

}  // namespace it8chart
