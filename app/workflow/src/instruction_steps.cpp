/*
 * Maps a numbered instruction step to the string-table ids of its caption and text, and decides
 * from the film flag and the type text whether the inner-mark texts apply.
 */
#include "workflow/instruction_steps.h"

#include "base/string_table.h"

namespace tqx::workflow {
namespace {

// The steps whose text changes for inner marks: the three marks.
bool IsMarkStep(int step) { return step >= 2 && step <= 4; }

constexpr const char* kInnerMarkTargets[] = {"Q60E3",  "Q60e3",  "q60E3",  "q60e3",
                                              "Q-60E3", "Q-60e3", "q-60E3", "q-60e3"};

}  // namespace

std::optional<InstructionStep> StepTexts(int step, bool innerMarks) {
    if (step < kFirstStep || step > kLastStep) return std::nullopt;
    InstructionStep texts;
    texts.captionId = base::text::kStepCaption + step - 1;
    texts.textId =
        innerMarks && IsMarkStep(step) ? base::text::kInnerMarkText + step - 2 : base::text::kStepText + step - 1;
    return texts;
}

bool UsesInnerMarks(bool film, const std::string& typeText) {
    if (!film) return false;
    // Only the first kTypeTextBuffer - 1 characters are searched, so a name that starts beyond
    // them is not found.
    const std::string read = typeText.substr(0, kTypeTextBuffer - 1);
    for (const char* name : kInnerMarkTargets) {
        if (read.find(name) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tqx::workflow
