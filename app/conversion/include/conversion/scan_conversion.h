// A scan converted through the scanner's input profile into another colour
// space, or the scan's pixels kept with the profile embedded. TIFF scans are
// read and written in strips, so a full-bed scan at the scanner's highest
// resolution converts in a few tens of megabytes; PNG scans are read whole,
// within the image ceiling. The output goes through a temporary file beside
// it and a rename, and carries the output space's profile byte for byte.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "base/step_progress.h"
#include "conversion/colour_spaces.h"

namespace tqx::conversion {

// ICC rendering intents, numbered as the ICC numbers them.
enum class Intent { Perceptual = 0, RelativeColorimetric = 1, Saturation = 2, AbsoluteColorimetric = 3 };

struct ConversionRequest {
    std::filesystem::path profile;  // the scanner's RGB input profile
    std::filesystem::path input, output;
    // The output space: a built-in one, or the profile file outputProfile
    // when that is not empty.
    BuiltInSpace space = BuiltInSpace::sRGB;
    std::filesystem::path outputProfile;
    Intent intent = Intent::Perceptual;
    bool blackPointCompensation = false;
    // The pixels as they are, with the input profile embedded.
    bool embedOnly = false;
};

// Done when the output was written. A refusal fails with the message that
// says why (2131, 2132, 2133, 2134, 2135, 2136, 2137), a failed write with
// 2130; the operator's cancel through progress, asked between batches of
// rows, ends it as cancelled. Either way no output is left.
base::Status ConvertScan(const ConversionRequest& request, base::StepProgress& progress);
// The same for a conversion nobody watches.
base::Status ConvertScan(const ConversionRequest& request);

}  // namespace tqx::conversion
