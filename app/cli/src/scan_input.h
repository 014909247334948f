// A scan file turned into the image planes that a scan from the scanner
// gives: read (TIFF or PNG), turned to landscape when taller than wide, the
// raw plane at the file's depth, the gamma table of the media, the sampling
// and present planes, and the registration marks.
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/planes/target_image.h"

namespace tqx {
class Operator;
}

namespace tqx::cli {

// marks: ULx, ULy, URx, URy, BRx, BRy in pixels of the landscape image.
// Failures are shown through op.
bool LoadScanFile(const std::filesystem::path& file, bool film, const std::vector<int>& marks,
                  const PresentRenderer& renderPresent, TargetImage& image, Operator& op);

// When no marks were given, finds them in the loaded scan for the layout of
// the target data file and prints them; false, with a message that names
// --marks, when they cannot be found with confidence. With marks given it
// only returns true. The marks found are printed to found (standard output
// unless the command writes its result there).
bool FindMarksUnlessGiven(const std::vector<int>& marks, const std::filesystem::path& targetFile,
                          TargetImage& image, Operator& op, std::FILE* found = stdout);

}  // namespace tqx::cli
