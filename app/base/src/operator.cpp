#include "base/operator.h"

#include "base/string_table.h"

namespace tqx {

void Operator::ShowBox(BoxKind /*kind*/, int /*captionId*/, const std::string& text) { ShowText(text); }

void Operator::ShowWarning(int stringId, const std::string& argument, int captionId) {
    ShowBox(BoxKind::Warning, captionId, FormatMessage(stringId, argument));
}

void Operator::ShowInformation(int stringId, const std::string& argument, int captionId) {
    ShowBox(BoxKind::Information, captionId, FormatMessage(stringId, argument));
}

std::string FormatMessage(int stringId, const std::string& argument) {
    std::string text = StringOrEmpty(stringId);
    auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

}  // namespace tqx
