/*
 * Console operator on one stream. Messages, boxes and questions are printed as lines, while
 * progress and the status line are redrawn in place with a carriage return on a terminal only.
 * shown_ is -1 while no progress line is open, and statusShown_ tells whether a status was
 * written, so later output first ends the open line. Questions are never read from input: the
 * fixed answerYes_ is printed after the question and returned.
 */
#include "cli_operator.h"

#include <unistd.h>

namespace tqx::cli {

CliOperator::CliOperator(bool answerYes, std::FILE* out)
    : out_(out), answerYes_(answerYes), terminal_(isatty(fileno(out)) != 0) {}

void CliOperator::ShowMessage(int stringId, const std::string& argument) {
    ShowText(base::FormatMessage(stringId, argument));
}

void CliOperator::ShowText(const std::string& text) {
    if (shown_ >= 0 && terminal_) std::fputc('\n', out_);
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    reported_ = true;
}

void CliOperator::ShowBox(base::BoxKind kind, int /*captionId*/, const std::string& text) {
    // Errors go through ShowText and so set reported_; warnings and information boxes do not, and
    // warnings get a prefix.
    if (kind == base::BoxKind::Error) {
        ShowText(text);
        return;
    }
    if (shown_ >= 0 && terminal_) std::fputc('\n', out_);
    std::fprintf(out_, "%s%s\n", kind == base::BoxKind::Warning ? "warning: " : "", text.c_str());
    std::fflush(out_);
}

bool CliOperator::AskYesNo(int stringId, const std::string& argument) {
    std::fprintf(out_, "%s [%s]\n", base::FormatMessage(stringId, argument).c_str(), answerYes_ ? "yes" : "no");
    return answerYes_;
}

// On a terminal the status line is rewritten in place; elsewhere every
// status is a line of its own.
void CliOperator::SetStatus(const std::string& text) {
    // Empty text clears the status and ends its line on a terminal.
    if (text.empty()) {
        if (statusShown_ && terminal_) std::fputc('\n', out_);
        statusShown_ = false;
        return;
    }
    std::fprintf(out_, terminal_ ? "\r%s " : "%s\n", text.c_str());
    std::fflush(out_);
    statusShown_ = true;
}

void CliOperator::BeginProgress(const std::string& title) {
    title_ = title;
    shown_ = -1;
}

void CliOperator::UpdateProgress(int percent) {
    // Off a terminal no progress is printed; repeating the same percent writes nothing.
    if (!terminal_ || percent == shown_) return;
    shown_ = percent;
    std::fprintf(out_, "\r%s %3d%%", title_.c_str(), percent);
    std::fflush(out_);
}

void CliOperator::EndProgress() {
    if (terminal_ && shown_ >= 0) std::fputc('\n', out_);
    shown_ = -1;
}

}  // namespace tqx::cli
