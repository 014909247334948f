#include "cli_start.h"

namespace tqx::cli {

CliStart::CliStart(bool answerYes) : op_(answerYes), app_(ProgramPaths::OfRunningProgram(), op_, clock_) {
    // A command writes what it was asked to, never the windows' choices.
    app_.GetSession().KeepChoicesToThisRun();
}

bool CliStart::Start(bool withScanner, Application::WithoutScanner without) {
    app_.LoadResources();
    const Status bound = app_.BindLibraries();
    op_.Show(bound);
    if (!bound) return false;
    if (withScanner) {
        const Status scanner = app_.InitialiseScanner(without);
        op_.Show(scanner);
        if (!scanner) return false;
    } else {
        app_.AttachLibrariesOnly();
    }
    op_.Show(app_.GetSession().FillMenus(true));
    return true;
}

}  // namespace tqx::cli
