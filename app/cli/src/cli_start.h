// How tqx-cli starts: through the application core's own steps, as the
// desktop program does, without the windows (no splash, no write test of the
// colour directory: the commands name their own output files).
#pragma once

#include "cli_operator.h"
#include "core/application.h"
#include "base/clock.h"

namespace tqx::cli {

class CliStart {
public:
    explicit CliStart(bool answerYes = false);

    // The resource library, the sibling libraries and, withScanner, the
    // scanner object; then the menus and the catalogue. False when start-up
    // would have ended the program (its message has been shown). A command
    // that can do without a scanner goes on, as the desktop program does,
    // when none is found.
    bool Start(bool withScanner, core::Application::WithoutScanner without = core::Application::WithoutScanner::kFail);

    core::Application& App() { return app_; }
    core::Session& GetSession() { return app_.GetSession(); }
    CliOperator& Op() { return op_; }
    base::Clock& GetClock() { return clock_; }

private:
    CliOperator op_;
    base::SteadyClock clock_;
    core::Application app_;
};

}  // namespace tqx::cli
