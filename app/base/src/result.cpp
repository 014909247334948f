/*
 * Builds messages and statuses. A message's text is its string id formatted with the detail, or
 * the detail alone when the id is 0, followed by any reason on a line of its own.
 */
#include "base/result.h"

#include "base/string_table.h"

namespace tqx::base {

Message Message::Verbatim(std::string text) { return Message(0, std::move(text)); }

Message Message::Warning(int id, std::string detail) { return Message(id, std::move(detail), {}, BoxKind::Warning); }

std::string Message::Text() const {
    // With id 0, detail "x" and reason "y", the text is "x\ny". An empty text with a reason gives
    // just the reason.
    std::string text = id == 0 ? detail : FormatMessage(id, detail);
    if (reason.empty()) return text;
    return text.empty() ? reason : text + "\n" + reason;
}

Message AboutFile(const std::string& file, const Message& failure) {
    Message about = Message::Verbatim(file + ": " + failure.Text());
    about.kind = failure.kind;
    return about;
}

Status Status::Cancelled() {
    Status status;
    status.cancelled_ = true;
    return status;
}

const Message& Status::Failure() const {
    // A status without a failure returns one shared empty message, so the caller always gets a
    // valid reference.
    static const Message kNone;
    return failure_ ? *failure_ : kNone;
}

Status& Status::Fail(Message failure) {
    failure_ = std::move(failure);
    return *this;
}

Status& Status::Cancel() {
    cancelled_ = true;
    return *this;
}

}  // namespace tqx::base
