// tqx: the desktop program.
#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include "core/application.h"
#include "base/clock.h"
#include "desktop_front_end.h"
#include "desktop_services.h"
#include "profiling_context.h"
#include "qt_operator.h"

namespace {

constexpr const char* kUsage = "usage: tqx\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 1) {
        const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    tqx::ui::QtOperator op;
    tqx::SteadyClock clock;
    tqx::Application app(tqx::ProgramPaths::OfRunningProgram(), op, clock);
    const tqx::ui::DesktopServices services = tqx::ui::SystemDesktopServices();
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    tqx::ui::DesktopFrontEnd frontEnd(app, op, services, nullptr, tqx::ui::ImageViewFitting(screenHeight));
    return app.Run(frontEnd);
}
