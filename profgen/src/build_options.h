// The option record of one call after the media, variant and model rules
// have filled in the defaults.
#pragma once

#include "profgen.h"

namespace profgen {

// Returns options unchanged when useDefaults is 0, else with
// normaliseLightness, inputCurveMode, toneMode and the twelve clip values
// replaced by the defaults for the model and media.
BuildOptions ApplyDefaults(const BuildOptions& options, int32_t modelId, int32_t film);

}  // namespace profgen
