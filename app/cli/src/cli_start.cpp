/*
 * Builds the application core around a command-line operator and a steady clock, and runs its
 * start-up steps in the desktop program's order. It stops at the first failed step after showing
 * that step's status.
 */
#include "cli_start.h"

namespace tqx::cli {

// op_ and clock_ are declared before app_, so both exist when app_ is built with references to
// them.
CliStart::CliStart(bool answerYes) : op_(answerYes), app_(base::ProgramPaths::OfRunningProgram(), op_, clock_) {
    // A command writes what it was asked to, never the windows' choices.
    app_.GetSession().KeepChoicesToThisRun();
}

bool CliStart::Start(bool withScanner, core::Application::WithoutScanner without) {
    app_.LoadResources();
    const base::Status bound = app_.BindLibraries();
    op_.Show(bound);
    if (!bound) return false;
    if (withScanner) {
        const base::Status scanner = app_.InitialiseScanner(without);
        op_.Show(scanner);
        if (!scanner) return false;
    } else {
        app_.AttachLibrariesOnly();
    }
    op_.Show(app_.GetSession().FillMenus(true));
    return true;
}

}  // namespace tqx::cli
