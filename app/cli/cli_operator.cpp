/*
 * Console operator on one stream: it prints messages as lines, prints each question with the fixed
 * answerYes_ and returns that answer, and redraws progress in place only on a terminal. shown_ is
 * -1 while no progress line is open.
 */
#include "cli/cli_operator.h"

#include <unistd.h>

namespace tqx::cli {

CliOperator::CliOperator(bool answerYes, std::FILE* out)
    : out_(out), answerYes_(answerYes), terminal_(isatty(fileno(out)) != 0) {}

void CliOperator::ShowMessage(int stringId, const std::string& argument) {
    ShowText(FormatMessage(stringId, argument));
}

void CliOperator::ShowText(const std::string& text) {
    // An open progress line is ended first, so the message starts on a fresh line.
    if (shown_ >= 0 && terminal_) std::fputc('\n', out_);
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    reported_ = true;
}

bool CliOperator::AskYesNo(int stringId, const std::string& argument) {
    // Nothing is read from input; the printed answer records what was chosen.
    std::fprintf(out_, "%s [%s]\n", FormatMessage(stringId, argument).c_str(), answerYes_ ? "yes" : "no");
    return answerYes_;
}

void CliOperator::BeginProgress(const std::string& title) {
    title_ = title;
    shown_ = -1;
}

void CliOperator::UpdateProgress(int percent) {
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
