// The patch colours of a reference data file at the renderer's grid
// positions, so that the synthetic scanner draws the target the file
// describes. Read with LittleCMS's IT8 parser, not with the program's own
// reader: scans made from them (tqx-synthscan's, the simulated scanner's
// bed) then check the program's reader instead of repeating its faults.
//
// Each patch goes where its SAMPLE_ID puts it: a grid patch by its row
// letter and column number ("A1" or "A01" to "L22"), a gray-scale step by
// its name ("GS0" to "GS23", or "Dmin" for the lightest and "Dmax" for the
// darkest step). Positions the file does not name show the paper.
#pragma once

#include <string>

#include "synthetic/synth_scan.h"

namespace tqx::synth {

// True with colours filled in. False, with colours unchanged and reason
// (when given) saying why, when the file is no IT8 table LittleCMS reads,
// lacks the SAMPLE_ID or an XYZ field, names a patch the chart does not
// have or one patch twice, holds a value that is no number, names no grid
// patch, or lacks a step of the gray scale.
bool ReadReferenceColours(const std::string& path, TargetColours& colours, std::string* reason = nullptr);

}  // namespace tqx::synth
