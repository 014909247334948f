/*
 * Decides the registration marks for a scan. Six given numbers become the upper-left, upper-right
 * and bottom-right points directly. With any other count, the mark finder's proposal for the
 * target file's layout is used. That proposal is announced, with its confidence to two decimals,
 * on the stream the caller passes.
 */
#include "scan_input.h"

#include <cstdio>
#include <string>

#include "base/string_table.h"
#include "engine/sampling/mark_proposal.h"

namespace tqx::cli {

base::Result<engine::RegistrationMarks> MarksFor(const std::vector<int>& given, const std::filesystem::path& targetFile,
                                                 const engine::TargetImage& image, std::FILE* found) {
    if (given.size() == 6)
        return engine::RegistrationMarks{{given[0], given[1]}, {given[2], given[3]}, {given[4], given[5]}};
    const base::Result<engine::MarkProposal> proposal = engine::ProposeMarksForTarget(image, targetFile.string());
    if (!proposal) return proposal.GetStatus();
    char confidence[16];
    std::snprintf(confidence, sizeof confidence, "%.2f", proposal->confidence);
    std::fprintf(found, "%s %s\n", base::FormatMessage(base::msg::kMarksFound, confidence).c_str(),
                 engine::MarksText(proposal->marks).c_str());
    return proposal->marks;
}

}  // namespace tqx::cli
