#include "cli_start.h"

namespace tqx::cli {

CliStart::CliStart(bool answerYes) : op_(answerYes), app_(ProgramPaths::OfRunningProgram(), op_, clock_) {}

bool CliStart::Start(bool withScanner) {
    app_.LoadResources();
    if (!app_.BindLibraries()) return false;
    if (withScanner) {
        if (!app_.InitialiseScanner()) return false;
    } else {
        app_.AttachLibrariesOnly();
    }
    app_.GetSession().FillMenus(true);
    return true;
}

}  // namespace tqx::cli
