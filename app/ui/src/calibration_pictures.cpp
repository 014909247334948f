/*
 * Paints the picture shown above a calibration prompt into a new white pixmap of the header's
 * fixed size. CalibrationPicture picks the scene by mode, and the helpers draw its parts one after
 * another, so a later part covers an earlier one. All parts are placed from the same body
 * rectangle, hinge point and outline colour, which keeps the lid, cable and socket lined up with
 * the body. Prepare shows the ruler going down onto the glass, connect shows the closed lid with
 * cable and plug, and any other mode shows the ruler coming off, with a check mark.
 */
#include "calibration_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "workflow/main_window_opening.h"

namespace tqx::ui {
namespace {

// The scanner seen from the side: body, glass, and the adapter lid hinged
// at the back.
constexpr QRectF kBody(50, 66, 200, 38);
// The lid is drawn relative to this point: its right end sits at the body's right edge (50 + 200 =
// 250) and its bottom edge at y 62.
constexpr QPointF kHinge(250, 62);
const QColor kOutline(70, 78, 92);

// With lidOpen the lid turns 18 degrees about the hinge, which in screen coordinates lifts its
// left end while the hinge end stays put.
void DrawScanner(QPainter& p, bool lidOpen) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(214, 219, 227));
    p.drawRoundedRect(kBody, 5, 5);
    p.setBrush(QColor(168, 208, 232));
    p.drawRect(QRectF(kBody.left() + 8, kBody.top() - 5, kBody.width() - 16, 5));
    // save and restore keep the translation and rotation from reaching anything drawn after the
    // scanner.
    p.save();
    p.translate(kHinge);
    if (lidOpen) p.rotate(18);
    p.setBrush(QColor(188, 194, 205));
    p.drawRoundedRect(QRectF(-196, -14, 196, 14), 3, 3);
    p.setBrush(QColor(250, 236, 170));  // the adapter's lamp window
    p.drawRect(QRectF(-150, -4, 100, 4));
    p.restore();
}

void DrawRuler(QPainter& p, const QRectF& ruler) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(236, 196, 72));
    p.drawRect(ruler);
    // Ticks fall every 6 pixels and stop 2 pixels short of the right end; for a 90-wide ruler they
    // fall at offsets 6 to 84.
    for (double x = ruler.left() + 6; x < ruler.right() - 2; x += 6) {
        // Every fifth tick, at offsets 30 and 60, is 5 long instead of 3; the test allows for
        // rounding in the double offsets.
        const double tick = std::fmod(x - ruler.left(), 30.0) < 1 ? 5 : 3;
        p.drawLine(QPointF(x, ruler.top()), QPointF(x, ruler.top() + tick));
    }
}

void DrawArrow(QPainter& p, QPointF from, QPointF to) {
    const QColor colour(200, 52, 52);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // along is the unit direction of the shaft, and across is that direction turned a quarter
    // turn.
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    // The head's tip reaches 4 past the end point, and its base lies 8 back with corners 7 to each
    // side.
    head.moveTo(to + along * 4);
    head.lineTo(to - along * 8 + across * 7);
    head.lineTo(to - along * 8 - across * 7);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(head, colour);
}

void DrawCable(QPainter& p) {
    QPainterPath cable(kHinge + QPointF(-4, -8));
    cable.cubicTo(kHinge + QPointF(40, -30), QPointF(300, 50), QPointF(268, 88));
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    p.setBrush(QColor(60, 60, 60));
    // The plug is drawn just to the right of the socket, so it reads as not yet plugged in.
    p.drawRect(QRectF(262, 88, 12, 10));  // the plug, about to go in
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(kBody.right() - 4, 88, 6, 10));  // the socket
}

void DrawCheck(QPainter& p, QPointF centre) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 160, 67));
    p.drawEllipse(centre, 16, 16);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({centre + QPointF(-8, 0), centre + QPointF(-2, 7), centre + QPointF(9, -7)}));
}

}  // namespace

QPixmap CalibrationPicture(int mode) {
    QPixmap picture(kCalibrationPictureWidth, kCalibrationPictureHeight);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (mode) {
        case workflow::kPromptPrepare:
            DrawScanner(p, true);
            DrawRuler(p, QRectF(60, 50, 90, 6));
            DrawArrow(p, QPointF(105, 22), QPointF(105, 42));
            break;
        case workflow::kPromptConnectAdapter:
            DrawScanner(p, false);
            DrawCable(p);
            DrawArrow(p, QPointF(304, 106), QPointF(282, 97));
            break;
        default:
            DrawScanner(p, true);
            DrawRuler(p, QRectF(60, 28, 90, 6));
            // The arrow points up from 58 to 42, while the prepare picture's arrow points down
            // from 22 to 42.
            DrawArrow(p, QPointF(105, 58), QPointF(105, 42));
            DrawCheck(p, QPointF(30, 34));
            break;
    }
    return picture;
}

}  // namespace tqx::ui
