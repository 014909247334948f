// How the program's layers above the plain libraries fail: one result type.
// A step returns a Status (done, or why not) or a Result<T> (its value, or
// why there is none); the why is a Message, the string id of what the
// operator is told and what completes it. Nothing below the application
// core shows a message: the core and the front ends hand the returned one to
// the Operator (Operator::Show), so the desktop program, tqx-cli and the
// tests show the same words for the same fault.
//
// A cancel by the operator is a way out of its own: it stops the step like
// a failure but has nothing to show. So does a failure with an empty
// message: one that has nothing the operator could act on. Notices are
// messages of a step that went on regardless (a warning, a fault it passed
// over); they travel with the result, success or not, and are shown before
// its failure.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tqx::base {

enum class BoxKind { Error, Warning, Information };

struct Message {
    Message() = default;
    explicit Message(int id, std::string detail = {}, std::string reason = {}, BoxKind kind = BoxKind::Error)
        : id(id), detail(std::move(detail)), reason(std::move(reason)), kind(kind) {}

    // A string-table id; 0 when detail is the whole text, in words that are
    // not the program's own (a scanner manager's error text, a file's name
    // with its reader's reason).
    int id = 0;
    // What fills the text's "%s": a file name, a count, a reason.
    std::string detail;
    // The system's reason, on a line of its own below the text.
    std::string reason;
    // Errors go under caption 2000, warnings and information under 2022.
    BoxKind kind = BoxKind::Error;

    // Text in words of its own: a scanner manager's, a reader's.
    static Message Verbatim(std::string text);
    static Message Warning(int id, std::string detail = {});

    // The text as the operator reads it.
    std::string Text() const;
    // Nothing to tell: a failure the operator could do nothing about.
    bool Empty() const { return id == 0 && detail.empty() && reason.empty(); }
    friend bool operator==(const Message&, const Message&) = default;
};

// A failure that concerns a file: "<file>: <what went wrong>", as every
// reader and writer of outside files reports it.
Message AboutFile(const std::string& file, const Message& failure);

class [[nodiscard]] Status {
public:
    Status() = default;  // done
    Status(Message failure) : failure_(std::move(failure)) {}
    static Status Cancelled();

    bool Ok() const { return !failure_ && !cancelled_; }
    explicit operator bool() const { return Ok(); }
    bool IsCancelled() const { return cancelled_; }
    // The failure's message; an empty one when there is none.
    const Message& Failure() const;

    const std::vector<Message>& Notices() const { return notices_; }
    void AddNotice(Message notice) { notices_.push_back(std::move(notice)); }
    // Ends this status with a failure, or a cancel, keeping its notices.
    Status& Fail(Message failure);
    Status& Cancel();

private:
    std::optional<Message> failure_;
    bool cancelled_ = false;
    std::vector<Message> notices_;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // A value with the notices gathered on the way to it.
    Result(T value, Status notices) : value_(std::move(value)), status_(std::move(notices)) {}
    Result(Message failure) : status_(std::move(failure)) {}
    // A failed or cancelled status passed on (one that went through leaves
    // the result without a value and with nothing to tell).
    Result(Status stopped) : status_(std::move(stopped)) {}

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    bool IsCancelled() const { return status_.IsCancelled(); }
    const Message& Failure() const { return status_.Failure(); }
    const std::vector<Message>& Notices() const { return status_.Notices(); }
    const Status& GetStatus() const { return status_; }

    T ValueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    T& Value() & { return *value_; }
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace tqx::base
