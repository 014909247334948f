/*
 * Shortens a sample name to at most four characters. If the name has a neutral number, the result
 * is 'N' and that number; otherwise it is the name's first character and the number after it.
 */
#include <string>

#include "reference/it8_entry.h"
#include "engine/reference/reference_data.h"

namespace tqx::engine {

std::string NormaliseSampleName(std::string_view name) {
    constexpr size_t kShortNameLength = 4;  // the short form's buffer holds 4 characters and the terminator
    if (name.empty()) return {};
    const long neutral = it8::NeutralNumber(name);
    std::string text(1, neutral >= 0 ? 'N' : name.front());
    text += std::to_string(neutral >= 0 ? neutral : it8::NumberAfterFirst(name));
    // The result is cut to fit the short form, so 'A' followed by 12345 becomes "A123".
    if (text.size() > kShortNameLength) text.resize(kShortNameLength);
    return text;
}

}  // namespace tqx::engine
