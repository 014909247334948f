#include "scan_input.h"

#include <cstdio>
#include <string>

#include "engine/sampling/mark_proposal.h"
#include "engine/reference/reference_data.h"
#include "engine/planes/scan_file.h"
#include "base/operator.h"
#include "base/string_table.h"

namespace tqx::cli {

bool LoadScanFile(const std::filesystem::path& file, bool film, const std::vector<int>& marks,
                  const PresentRenderer& renderPresent, TargetImage& image, Operator& op) {
    if (!LoadTargetScan(file, film, renderPresent, image, op)) return false;
    if (marks.size() == 6) image.marks = {{marks[0], marks[1]}, {marks[2], marks[3]}, {marks[4], marks[5]}};
    return true;
}

bool FindMarksUnlessGiven(const std::vector<int>& marks, const std::filesystem::path& targetFile,
                          TargetImage& image, Operator& op, std::FILE* found) {
    if (!marks.empty()) return true;
    const MarkProposal proposal = ProposeMarksForTarget(image, targetFile.string());
    if (proposal.reason == msg::kNoPatchesInTarget) {
        op.ShowMessage(msg::kNoPatchesInTarget);
        return false;
    }
    if (!proposal.found) {
        op.ShowMessage(msg::kMarksNotFound, StringOrEmpty(proposal.reason));
        return false;
    }
    image.marks = proposal.marks;
    char confidence[16];
    std::snprintf(confidence, sizeof confidence, "%.2f", proposal.confidence);
    std::fprintf(found, "%s %s\n", FormatMessage(msg::kMarksFound, confidence).c_str(), MarksText(proposal.marks).c_str());
    return true;
}

}  // namespace tqx::cli
