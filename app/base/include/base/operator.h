// How the engine, the scanner object and the shell speak to the operator.
// The desktop program, tqx-cli and the tests each implement this; nothing
// below the front ends shows a window or prints.
//
// Threads: every call comes from the thread that runs the step. Quick steps
// (start-up, the menus, the save dialog's checks) run on the front end's own
// thread; in the desktop program preview, scan, complete calibration and
// profile creation run on a worker thread, so an implementation for a window
// system hands boxes and questions to its window thread and waits there for
// the answer. Progress, status and CancelRequested must be cheap and safe to
// call from any thread.
#pragma once

#include <string>

namespace tqx {

enum class BoxKind { Error, Warning, Information };

class Operator {
public:
    virtual ~Operator() = default;

    // An error message box: caption string 2000, error icon. The text is the
    // string-table entry of stringId, with a "%s" in it replaced by argument.
    virtual void ShowMessage(int stringId, const std::string& argument = {}) = 0;

    // A message of text that is not in the string table (for example a
    // scanner-manager library's own error text), under caption 2000.
    virtual void ShowText(const std::string& text) = 0;

    // A box of the given kind under the caption of captionId. The default
    // shows it as ShowText does.
    virtual void ShowBox(BoxKind kind, int captionId, const std::string& text);

    // A warning or an information from the string table ("%s" replaced),
    // under the program's plain caption (string 2022) unless another is named.
    void ShowWarning(int stringId, const std::string& argument = {}, int captionId = kPlainCaption);
    void ShowInformation(int stringId, const std::string& argument = {}, int captionId = kPlainCaption);

    // A Yes/No question from the string table ("%s" replaced by argument).
    // Returns true for Yes.
    virtual bool AskYesNo(int stringId, const std::string& argument = {}) = 0;

    // The status line of the profiling window.
    virtual void SetStatus(const std::string& /*text*/) {}

    // Progress of a long step: Begin, then Update with 0..100, then End. The
    // title is also the status line's text while the step runs.
    virtual void BeginProgress(const std::string& title) = 0;
    virtual void UpdateProgress(int percent) = 0;
    virtual void EndProgress() = 0;

    // True once the operator asked to cancel the running step (Esc, Cancel).
    virtual bool CancelRequested() = 0;

    // The hourglass while a step runs without progress.
    virtual void SetWaitCursor(bool on) = 0;

private:
    static constexpr int kPlainCaption = 2022;
};

// Fills the "%s" of a string-table text with argument (at most one).
std::string FormatMessage(int stringId, const std::string& argument);

}  // namespace tqx
