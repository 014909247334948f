// An Operator for tests: records every message and answers questions with a
// preset reply.
#pragma once

#include <string>
#include <vector>

#include "base/operator.h"

namespace tqx::testing {

// Fakes the operator by storing every call in public vectors that tests read afterwards;
// answerYes, cancel and cancelAtPercent steer how the run goes.
class RecordingOperator : public base::Operator {
public:
    struct Box {
        base::BoxKind kind;
        int caption;
        std::string text;
    };
    struct Message {
        int id;               // 0 for ShowText
        std::string text;     // the formatted text
    };

    using base::Operator::Show;
    // Every message as it arrives, before it becomes a box.
    void Show(const tqx::base::Message& message) override {
        // Every message lands here first, including those then handed on to the base class.
        shown.push_back(message);
        // A program message with its reason below it is still that message.
        if (message.kind == base::BoxKind::Error && message.id != 0 && !message.reason.empty()) {
            messages.push_back({message.id, message.Text()});
            return;
        }
        // Messages without the error-plus-reason shape go on to base::Operator::Show.
        base::Operator::Show(message);
    }
    void ShowMessage(int stringId, const std::string& argument = {}) override {
        // The text is formatted with the argument so tests can check what was substituted.
        messages.push_back({stringId, base::FormatMessage(stringId, argument)});
    }
    void ShowText(const std::string& text) override { messages.push_back({0, text}); }
    void ShowBox(base::BoxKind kind, int captionId, const std::string& text) override {
        boxes.push_back({kind, captionId, text});
    }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    bool AskYesNo(int stringId, const std::string& argument = {}) override {
        questions.push_back({stringId, base::FormatMessage(stringId, argument)});
        // Each question is logged like a message and answered with answerYes, which is yes unless
        // a test says otherwise.
        return answerYes;
    }
    void BeginProgress(const std::string& title) override { progressTitles.push_back(title); }
    void UpdateProgress(int percent) override {
        progress.push_back(percent);
        // With cancelAtPercent at 30, a report of 25 leaves cancel alone and one of 31 sets it; it
        // then stays set, and -1 never sets it.
        if (cancelAtPercent >= 0 && percent >= cancelAtPercent) cancel = true;
    }
    void EndProgress() override { ++progressEnded; }
    bool CancelRequested() override { return cancel; }
    void SetWaitCursor(bool on) override { waitCursor.push_back(on); }

    // The ids come in the order the messages arrived, so they can be compared with a whole
    // expected list.
    std::vector<int> MessageIds() const {
        std::vector<int> ids;
        for (const auto& m : messages) ids.push_back(m.id);
        return ids;
    }

    std::vector<tqx::base::Message> shown;
    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<Box> boxes;  // warnings and information
    std::vector<std::string> statuses;
    std::vector<std::string> progressTitles;
    std::vector<int> progress;
    std::vector<bool> waitCursor;
    int progressEnded = 0;
    bool answerYes = true;
    // A test may also set cancel directly to cancel from the start.
    bool cancel = false;
    int cancelAtPercent = -1;
};

}  // namespace tqx::testing
