/*
 * Converts between Qt rectangles and the workflow's ScreenRect, which holds left, top, right and
 * bottom, and uses the workflow's centring rule to place windows.
 */
#include "ui/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "workflow/window_placement.h"

namespace tqx::ui {

workflow::ScreenRect ToScreenRect(const QRect& rect) {
    // Right and bottom here are x + width and y + height, one past the last pixel, unlike
    // QRect::right(), which is x + width - 1.
    return workflow::ScreenRect{rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QRect ToQRect(const workflow::ScreenRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

QRect DisplayOf(const QWidget* window) {
    // Falls back to the primary screen when there is no window or it has no screen; with no screen
    // at all it returns an empty QRect.
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void CentreAndRaise(QWidget& window, const QWidget* reference) {
    std::optional<workflow::ScreenRect> over;
    // Frame geometry includes the window decorations, so centring uses the outer size.
    if (reference) over = ToScreenRect(reference->frameGeometry());
    const workflow::ScreenRect placed =
        workflow::CentreOnScreen(ToScreenRect(window.frameGeometry()), over, ToScreenRect(DisplayOf(&window)));
    window.move(placed.left, placed.top);
    // Raised and activated after the move, so it comes to the front at its new place.
    window.raise();
    window.activateWindow();
}

}  // namespace tqx::ui
