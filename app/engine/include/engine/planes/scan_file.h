// A scan file turned into the image planes that a scan from the scanner
// gives: read (TIFF or PNG), turned to landscape when taller than wide, the
// raw plane at the file's depth, the gamma table of the media, the sampling
// and present planes. For targets scanned with another program.
#pragma once

#include <filesystem>

#include "engine/planes/target_image.h"

namespace tqx {

class Operator;

// Failures are shown through op; image is then left empty.
bool LoadTargetScan(const std::filesystem::path& file, bool film, const PresentRenderer& renderPresent,
                    TargetImage& image, Operator& op);

}  // namespace tqx
