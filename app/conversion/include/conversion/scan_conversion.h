// A scan converted through the scanner's input profile into another colour
// space, or the scan's pixels kept with the profile embedded. TIFF scans are
// read and written in strips, so a full-bed scan at the scanner's highest
// resolution converts in a few tens of megabytes; PNG scans are read whole,
// within the image ceiling. The output goes through a temporary file beside
// it and a rename, and carries the output space's profile byte for byte.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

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

// messageId 0 when the output was written; else the string-table message
// to show, with argument for its "%s".
struct ConversionResult {
    int messageId = 0;
    std::string argument;
    bool Converted() const { return messageId == 0; }
};

// Called with 0..100 as rows are written; false stops the conversion, which
// then leaves no output.
using ConversionProgress = std::function<bool(int percent)>;

ConversionResult ConvertScan(const ConversionRequest& request, const ConversionProgress& progress = {});

}  // namespace tqx::conversion
