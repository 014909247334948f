/*
 * Sends messages and statuses to the operator. A status shows its notices first, then its failure
 * unless it was cancelled. A message of any kind but error goes to a box; an error with a string
 * id and no reason goes through ShowMessage; every other error is shown as plain text. An empty
 * message shows nothing.
 */
#include "base/operator.h"

namespace tqx::base {

void Operator::Show(const Message& message) {
    if (message.Empty()) return;
    if (message.kind != BoxKind::Error) {
        ShowBox(message.kind, kPlainCaption, message.Text());
    } else if (message.id != 0 && message.reason.empty()) {
        ShowMessage(message.id, message.detail);
    } else {
        ShowText(message.Text());
    }
}

void Operator::Show(const Status& status) {
    for (const Message& notice : status.Notices()) Show(notice);
    if (!status.Ok() && !status.IsCancelled()) Show(status.Failure());
}

// By default a box ignores its kind and caption and shows only the text.
void Operator::ShowBox(BoxKind /*kind*/, int /*captionId*/, const std::string& text) { ShowText(text); }

void Operator::ShowWarning(int stringId, const std::string& argument, int captionId) {
    ShowBox(BoxKind::Warning, captionId, FormatMessage(stringId, argument));
}

void Operator::ShowInformation(int stringId, const std::string& argument, int captionId) {
    ShowBox(BoxKind::Information, captionId, FormatMessage(stringId, argument));
}

}  // namespace tqx::base
