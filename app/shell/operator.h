// How the engine, the scanner object and the shell speak to the operator.
// The GUI, tqx-cli and the tests each implement this; nothing below the front
// ends shows a window or prints.
#pragma once

#include <string>

namespace tqx {

class Operator {
public:
    virtual ~Operator() = default;

    // An error message box: caption string 2000, error icon. The text is the
    // string-table entry of stringId, with a "%s" in it replaced by argument.
    virtual void ShowMessage(int stringId, const std::string& argument = {}) = 0;

    // A message of text that is not in the string table (for example a
    // scanner-manager library's own error text), under caption 2000.
    virtual void ShowText(const std::string& text) = 0;

    // A Yes/No question from the string table ("%s" replaced by argument).
    // Returns true for Yes.
    virtual bool AskYesNo(int stringId, const std::string& argument = {}) = 0;

    // Progress of a long step: Begin, then Update with 0..100, then End.
    virtual void BeginProgress(const std::string& title) = 0;
    virtual void UpdateProgress(int percent) = 0;
    virtual void EndProgress() = 0;

    // True once the operator asked to cancel the running step (Esc).
    virtual bool CancelRequested() = 0;

    // The hourglass while a step runs without progress.
    virtual void SetWaitCursor(bool on) = 0;
};

// Fills the "%s" of a string-table text with argument (at most one).
std::string FormatMessage(int stringId, const std::string& argument);

}  // namespace tqx
