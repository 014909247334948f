// The dialogs that centre themselves on the screen or over their owner
// (rectangles converted as in screen_rects.h).
#pragma once

#include <QRect>

#include "base/geometry.h"

class QWidget;

namespace tqx::ui {

// The whole display a window is on (the primary display for none): the
// rules centre on the display's full size, not on its free area.
QRect DisplayOf(const QWidget* window);

// Centres window over reference (over its display without one), keeps it on
// the display, and brings it to the front.
void CentreAndRaise(QWidget& window, const QWidget* reference);

}  // namespace tqx::ui
