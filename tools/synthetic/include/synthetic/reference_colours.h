// The patch colours of a reference data file at the renderer's grid
// positions, so that the synthetic scanner draws the target the file
// describes (the grid of its layout and its gray scale).
#pragma once

#include <string>

#include "synthetic/synth_scan.h"

namespace tqx::synth {

// False, with colours unchanged, when the file lists fewer patches than its
// layout needs.
bool ReadReferenceColours(const std::string& path, TargetColours& colours);

}  // namespace tqx::synth
