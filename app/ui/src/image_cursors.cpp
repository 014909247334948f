#include "image_cursors.h"

#include <QPainter>
#include <QPixmap>

namespace tqx::ui {
namespace {

using workflow::CursorKind;

constexpr int kSize = 32;
constexpr int kHot = 15;

// A thin black cross hair with a white halo, so it shows on any picture.
void DrawCross(QPainter& p, int gap) {
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(kHot, 2, kHot, kHot - gap);
        p.drawLine(kHot, kHot + gap, kHot, kSize - 3);
        p.drawLine(2, kHot, kHot - gap, kHot);
        p.drawLine(kHot + gap, kHot, kSize - 3, kHot);
    }
}

QCursor DrawingCursor() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawCross(p, 0);
    return QCursor(pixmap, kHot, kHot);
}

// dx, dy: which way the bracket's arms point from the hot spot.
QCursor MarkCursor(int dx, int dy) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawCross(p, 3);
    const int arm = 10;
    const QPoint corner(kHot - dx * 4, kHot - dy * 4);
    p.setPen(QPen(QColor(0, 160, 0), 2));
    p.drawLine(corner, corner + QPoint(-dx * arm, 0));
    p.drawLine(corner, corner + QPoint(0, -dy * arm));
    return QCursor(pixmap, kHot, kHot);
}

}  // namespace

// Each mark's bracket has its arms the way the bracket drawn at the placed
// mark has them: left and up at the upper-left mark, up and right at the
// upper-right one, right and down at the bottom-right one.
ImageCursors::ImageCursors()
    : drawing_(DrawingCursor()),
      upperLeft_(MarkCursor(1, 1)),
      upperRight_(MarkCursor(-1, 1)),
      bottomRight_(MarkCursor(-1, -1)) {}

QCursor ImageCursors::For(CursorKind kind) const {
    switch (kind) {
    case CursorKind::Arrow:
        return Qt::ArrowCursor;
    case CursorKind::Draw:
        return drawing_;
    case CursorKind::SizeNwse:
        return Qt::SizeFDiagCursor;
    case CursorKind::SizeNesw:
        return Qt::SizeBDiagCursor;
    case CursorKind::SizeWe:
        return Qt::SizeHorCursor;
    case CursorKind::SizeNs:
        return Qt::SizeVerCursor;
    case CursorKind::Move:
        return Qt::SizeAllCursor;
    case CursorKind::MarkUpperLeft:
        return upperLeft_;
    case CursorKind::MarkUpperRight:
        return upperRight_;
    case CursorKind::MarkBottomRight:
        return bottomRight_;
    }
    return Qt::ArrowCursor;
}

}  // namespace tqx::ui
