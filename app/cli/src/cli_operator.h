// The operator of tqx-cli: messages go to stderr with the program's own
// texts, progress is drawn on stderr when it is a terminal, and questions
// are answered by command-line flags.
#pragma once

#include <cstdio>
#include <string>

#include "base/operator.h"

namespace tqx::cli {

class CliOperator : public base::Operator {
public:
    // answerYes: the reply to every Yes/No question (--yes).
    explicit CliOperator(bool answerYes = false, std::FILE* out = stderr);

    void ShowMessage(int stringId, const std::string& argument = {}) override;
    void ShowText(const std::string& text) override;
    // Warnings and information are printed too, but are no failure.
    void ShowBox(base::BoxKind kind, int captionId, const std::string& text) override;
    bool AskYesNo(int stringId, const std::string& argument = {}) override;
    void BeginProgress(const std::string& title) override;
    void UpdateProgress(int percent) override;
    void EndProgress() override;
    void SetStatus(const std::string& text) override;
    bool CancelRequested() override { return false; }
    void SetWaitCursor(bool) override {}

    // True once any message was shown: the run then ends with status 1.
    bool ReportedFailure() const { return reported_; }

private:
    std::FILE* out_;
    bool answerYes_;
    bool terminal_;
    bool reported_ = false;
    std::string title_;
    int shown_ = -1;
    bool statusShown_ = false;
};

}  // namespace tqx::cli
