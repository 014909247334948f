// The registration marks proposed for a scanned target: the mark finder run
// on the sampling plane with the layout of the target's reference data, its
// answer in the engine's terms. The image view places the proposal for the
// operator to confirm; tqx-cli uses it when no marks are given.
#pragma once

#include <string>

#include "engine/planes/target_image.h"

namespace tqx {

struct MarkProposal {
    bool found = false;
    RegistrationMarks marks;  // pixels of the sampling plane; zero when not found
    double confidence = 0.0;  // 0 to 1
    int reason = 0;           // when not found: the string id that says why
};

// entryCount and kodakTarget select the layout as for sampling.
MarkProposal ProposeMarks(const TargetImage& image, int entryCount, bool kodakTarget);

// The same with the layout of the target's reference data file; reason
// msg::kNoPatchesInTarget when the file lists no patches.
MarkProposal ProposeMarksForTarget(const TargetImage& image, const std::string& targetFile);

// The marks as tqx-cli's --marks takes them: "ULx,ULy,URx,URy,BRx,BRy".
std::string MarksText(const RegistrationMarks& marks);

}  // namespace tqx
