// The benchmarks' application object, on the offscreen platform unless
// another is asked for; made once and kept for the whole run.
#pragma once

#include <QApplication>

namespace tqx::bench {

inline QApplication& OffscreenApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ui";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return made;
    }();
    return *app;
}

}  // namespace tqx::bench
