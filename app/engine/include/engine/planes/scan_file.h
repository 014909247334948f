// A scan file turned into the target image, for targets scanned with
// another program: read (TIFF or PNG) and made into the planes exactly as a
// scan from the scanner is (MakeTargetImage), at the file's depth and turned
// to landscape when taller than wide.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

// A file that cannot be read fails with its name and the reader's reason.
base::Result<TargetImage> LoadTargetScan(const std::filesystem::path& file, bool film,
                                         const PresentRenderer& renderPresent);

}  // namespace tqx::engine
