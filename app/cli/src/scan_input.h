// The registration marks of a scan file's target: those given on the
// command line, or the ones the mark finder proposes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/result.h"
#include "engine/planes/target_image.h"

namespace tqx::cli {

// given: ULx, ULy, URx, URy, BRx, BRy in pixels of the landscape image, or
// nothing. Without them the marks are found in the scan for the layout of
// the target data file and printed as --marks takes them, to found
// (standard output unless the command writes its result there); when they
// cannot be found with confidence the failure (2105) names --marks.
base::Result<engine::RegistrationMarks> MarksFor(const std::vector<int>& given, const std::filesystem::path& targetFile,
                                                 const engine::TargetImage& image, std::FILE* found = stdout);

}  // namespace tqx::cli
