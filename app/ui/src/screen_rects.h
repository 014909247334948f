// The placement rules' rectangles and the toolkit's: a ScreenRect ends just
// past its last pixel, a QRect at its last pixel.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "base/geometry.h"

namespace tqx::ui {

inline base::ScreenRect ScreenRectOf(const QRect& r) {
    return base::ScreenRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline QRect ToQRect(const base::ScreenRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The screen a window is on (the primary one before it is placed), less
// the desktop's panels.
inline base::ScreenRect AvailableScreen(const QWidget* window) {
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return ScreenRectOf(screen->availableGeometry());
}

}  // namespace tqx::ui
