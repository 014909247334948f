// The program's points and the toolkit's. Both count whole pixels from the
// same origin, so only the type changes; which space a toolkit point is in
// (a widget's own pixels, the desktop's) is for the caller to know and name.
#pragma once

#include <QPoint>

#include "base/geometry.h"

namespace tqx::ui {

template <typename Space>
QPoint ToQPoint(base::Point<Space> p) {
    return QPoint(p.x, p.y);
}

// A position in the image view's own pixels, as its mouse events give it.
inline base::ViewPoint ViewPointOf(const QPoint& p) { return base::ViewPoint{p.x(), p.y()}; }

}  // namespace tqx::ui
