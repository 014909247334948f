// tqx-screenshots: the desktop program's windows walked through the workflow
// by themselves, offscreen, each state written to DIR as a PNG file (the
// screenshot tour). A tool of the build, not part of the installed program:
// it draws its scans with the synthetic renderer.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "screenshot_tour.h"

namespace {

constexpr const char* kUsage =
    "usage: tqx-screenshots [--install PROGRAM_DIR] DIR\n"
    "  PROGRAM_DIR  the folder of an installed tqx (default: the build's staged install, " TQX_STAGE_BIN ")\n"
    "  DIR          where the pictures are written\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::filesystem::path install = TQX_STAGE_BIN;
    if (argc == 4 && std::strcmp(argv[1], "--install") == 0) {
        install = argv[2];
    } else if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The tour needs no display: offscreen, on a screen the size of a
    // desktop's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) tqx::ui::UseOffscreenDesktop();
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return tqx::ui::RunScreenshotTour(install, argv[argc - 1]);
}
