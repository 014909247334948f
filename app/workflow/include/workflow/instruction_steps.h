// The instruction window's steps: the caption and the text of each of the
// five steps of a profiling run, with the "inner" mark texts for the film
// targets whose registration marks sit inside the frame.
#pragma once

#include <optional>
#include <string>

namespace tqx::workflow {

inline constexpr int kFirstStep = 1;
inline constexpr int kLastStep = 5;

struct InstructionStep {
    int captionId = 0;  // string-table ids
    int textId = 0;
};

// The step's texts; nothing for a step outside 1..5.
std::optional<InstructionStep> StepTexts(int step, bool innerMarks);

// Inner marks are used for film when the checked Type entry names a Q60E3
// target. The entry is read into a 64-byte buffer, so only its first 63
// bytes count.
inline constexpr size_t kTypeTextBuffer = 64;
bool UsesInnerMarks(bool film, const std::string& typeText);

}  // namespace tqx::workflow
