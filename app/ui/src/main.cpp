// tqx: the desktop program. `tqx --screenshots DIR` instead walks the
// windows through the workflow offscreen and writes each state to DIR.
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

constexpr const char* kUsage = "usage: tqx [--screenshots DIR]\n";

}  // namespace

int main(int argc, char** argv) {
    const char* screenshots = nullptr;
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
    tqx::Application app(tqx::ProgramPaths::OfRunningProgram(), op, clock);
    const tqx::ui::DesktopServices services = tqx::ui::SystemDesktopServices();
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    tqx::ui::DesktopFrontEnd frontEnd(app, op, services, nullptr, tqx::ui::ImageViewFitting(screenHeight));
    return app.Run(frontEnd);
}
