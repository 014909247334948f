// Qt's window rectangles in the workflow's placement rules, for the dialogs
// that centre themselves on the screen or over their owner.
#pragma once

#include <QRect>

#include "workflow/view_geometry.h"

class QWidget;

namespace tqx::ui {

workflow::ScreenRect ToScreenRect(const QRect& rect);
QRect ToQRect(const workflow::ScreenRect& rect);

// The whole display a window is on (the primary display for none): the
// rules centre on the display's full size, not on its free area.
QRect DisplayOf(const QWidget* window);

// Centres window over reference (over its display without one), keeps it on
// the display, and brings it to the front.
void CentreAndRaise(QWidget& window, const QWidget* reference);

}  // namespace tqx::ui
