// tqx: the desktop program. `tqx --demo` runs it with the simulated scanners
// instead of the registry's editions.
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

constexpr const char* kUsage =
    "usage: tqx [--demo]\n"
    "  --demo   the simulated scanners of the demo registry instead of the\n"
    "           scanners of the installed registry\n";

}  // namespace

int main(int argc, char** argv) {
    // --demo first: the rest of the command line is as without it.
    const bool demo = argc >= 2 && std::strcmp(argv[1], "--demo") == 0;
    if (demo) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc != 1) {
        const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    tqx::ui::QtOperator op;
    tqx::base::SteadyClock clock;
    tqx::base::ProgramPaths paths = tqx::base::ProgramPaths::OfRunningProgram();
    if (demo) paths.registryFile = paths.DemoRegistryFile();
    tqx::core::Application app(paths, op, clock);
    const tqx::ui::DesktopServices services = tqx::ui::SystemDesktopServices();
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    tqx::ui::DesktopFrontEnd frontEnd(app, op, services, nullptr, tqx::ui::ImageViewFitting(screenHeight));
    return app.Run(frontEnd);
}
