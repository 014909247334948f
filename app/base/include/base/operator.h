// How the application core and the front ends speak to the operator. The
// desktop program, tqx-cli and the tests each implement this; the layers
// below the core never show anything: they return what went wrong
// (base/result.h) and report the progress of a long step through the
// StepProgress part of this interface.
//
// Threads: messages and questions come from the thread of the front end
// (in the desktop program, the window thread: a worker step's result is
// shown when it is back there). Progress, status and CancelRequested come
// from the thread that runs a step and must be cheap and safe from any.
#pragma once

#include <string>

#include "base/result.h"
#include "base/step_progress.h"
#include "base/string_table.h"

namespace tqx::base {

class Operator : public StepProgress {
public:
    // A message in the box of its kind: an error under caption 2000 with the
    // error icon, a warning or information under the plain caption 2022.
    // The default takes it to ShowMessage, ShowText or ShowBox.
    virtual void Show(const Message& message);
    // A step's notices, then its failure; nothing for success or a cancel.
    void Show(const Status& status);
    template <typename T>
    void Show(const Result<T>& result) {
        Show(result.GetStatus());
    }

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

private:
    static constexpr int kPlainCaption = msg::kWarningCaption;
};

}  // namespace tqx::base
