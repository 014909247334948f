// The registration marks proposed for a scanned target: the mark finder run
// on the sampling plane with the layout of the target's reference data, its
// answer in the engine's terms. The image view places the proposal for the
// operator to confirm; tqx-cli uses it when no marks are given.
#pragma once

#include <string>

#include "base/result.h"
#include "engine/planes/target_image.h"

namespace tqx::engine {

struct MarkProposal {
    RegistrationMarks marks;  // pixels of the sampling plane
    double confidence = 0.0;  // 0 to 1
};

// entryCount and kodakTarget select the layout as for sampling. Marks not
// found with confidence fail with 2105, whose detail says why.
base::Result<MarkProposal> ProposeMarks(const TargetImage& image, int entryCount, bool kodakTarget);

// The same with the layout of the target's reference data file; fails as
// its pre-parse does when the file lists no patches.
base::Result<MarkProposal> ProposeMarksForTarget(const TargetImage& image, const std::string& targetFile);

// The marks as tqx-cli's --marks takes them: "ULx,ULy,URx,URy,BRx,BRy".
std::string MarksText(const RegistrationMarks& marks);

}  // namespace tqx::engine
