/*
 * Fills the placeholder of a string-table text with one argument.
 */
#include "shell/operator.h"

#include "shell/string_table.h"

namespace tqx {

std::string FormatMessage(int stringId, const std::string& argument) {
    std::string text = StringOrEmpty(stringId);
    // Only the first "%s" is replaced. A text without one comes back unchanged, and an unknown id
    // gives "".
    auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

}  // namespace tqx
