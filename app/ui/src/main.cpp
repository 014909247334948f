// tqx: the desktop program. `tqx --demo` runs it with the simulated scanners
// instead of the registry's editions. `tqx --screenshots DIR` instead walks
// the windows through the workflow offscreen and writes each state to DIR.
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
#include "screenshot_tour.h"

namespace {

constexpr const char* kUsage =
    "usage: tqx [--demo] [--screenshots DIR]\n"
    "  --demo             the simulated scanners of the demo registry instead of the\n"
    "                     scanners of the installed registry\n"
    "  --screenshots DIR  walk through every window offscreen and write each as a\n"
    "                     PNG picture to DIR\n";

}  // namespace

int main(int argc, char** argv) {
    const char* screenshots = nullptr;
    // --demo first: the rest of the command line is as without it.
    const bool demo = argc >= 2 && std::strcmp(argv[1], "--demo") == 0;
    if (demo) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc == 3 && std::strcmp(argv[1], "--screenshots") == 0) {
        screenshots = argv[2];
    } else if (argc != 1) {
        std::fputs(kUsage, argc == 2 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
        return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    // The tour needs no display: offscreen, on a screen the size of a
    // desktop's.
    if (screenshots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) tqx::ui::UseOffscreenDesktop();
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (screenshots) return tqx::ui::RunScreenshotTour(screenshots);

    tqx::ui::QtOperator op;
    tqx::SteadyClock clock;
    tqx::ProgramPaths paths = tqx::ProgramPaths::OfRunningProgram();
    if (demo) paths.registryFile = paths.DemoRegistryFile();
    tqx::Application app(paths, op, clock);
    const tqx::ui::DesktopServices services = tqx::ui::SystemDesktopServices();
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    tqx::ui::DesktopFrontEnd frontEnd(app, op, services, nullptr, tqx::ui::ImageViewFitting(screenHeight));
    return app.Run(frontEnd);
}
