/*
 * Works out which display a window is on and moves the window to the centre of a reference window
 * or that display. The placement rule itself lives in workflow::CentreOnScreen, fed with frame
 * rectangles converted to screen rectangles.
 */
#include "dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "qt_points.h"
#include "screen_rects.h"
#include "workflow/window_placement.h"

namespace tqx::ui {

QRect DisplayOf(const QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The window's own screen, else the primary one, else an empty rectangle when no screen is
    // known.
    return screen ? screen->geometry() : QRect();
}

void CentreAndRaise(QWidget& window, const QWidget* reference) {
    std::optional<base::ScreenRect> over;
    // Frame geometry includes the title bar, so the whole window frame is centred, not only its
    // contents.
    if (reference) over = ScreenRectOf(reference->frameGeometry());
    const base::ScreenRect placed =
        workflow::CentreOnScreen(ScreenRectOf(window.frameGeometry()), over, ScreenRectOf(DisplayOf(&window)));
    window.move(ToQPoint(placed.TopLeft()));
    window.raise();
    window.activateWindow();
}

}  // namespace tqx::ui
