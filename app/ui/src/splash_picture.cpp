/*
 * Paints the splash picture at run time: a vertical gradient, then a card with a grid of computed
 * patch colours, a gray strip and three corner marks. Below it come the name, caption and version
 * lines, and a bevel runs round the edge.
 */
#include "splash_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include "base/operator.h"
#include "chart/it8_chart.h"
#include "base/string_table.h"
#include "workflow/window_placement.h"

namespace tqx::ui {
namespace {

// The target's grid as an IT8.7 chart has it: 12 rows of 22 patches above a
// strip of 24 gray steps.
using it8chart::kColumns;
using it8chart::kGraySteps;
using it8chart::kRows;

// Rows run through the hues; the first twelve columns through lightness and
// chroma of that hue, the next seven through mixed colours, the last three
// through skin tones, as on the real charts.
QColor PatchColour(int row, int column) {
    if (column < 12) {
        // column % 4 sets value to 0.35, 0.53, 0.72 or 0.9, and column / 4 sets saturation to
        // 0.25, 0.6 or 0.95. Each row therefore shows three bands of four lightness steps, with
        // the hue moving 30 degrees per row.
        const double value = 0.35 + 0.55 * (column % 4) / 3.0;
        const double saturation = 0.25 + 0.35 * (column / 4);
        return QColor::fromHsvF(row * 30 / 360.0, saturation, value);
    }
    if (column < 19) {
        // Hue walks 51 degrees per column plus 15 per row, wrapped at 360; value climbs from 0.4
        // on the first row to 0.9 on the last.
        const int hue = ((column - 12) * 51 + row * 15) % 360;
        return QColor::fromHsvF(hue / 360.0, 0.55, 0.4 + 0.5 * row / (kRows - 1.0));
    }
    // From column 19 on, hue rises 4 degrees per column from 18. Saturation and value grow a
    // little with each row.
    return QColor::fromHsvF((18 + 4 * (column - 19)) / 360.0, 0.3 + 0.02 * row, 0.5 + 0.035 * row);
}

void DrawMark(QPainter& p, QPointF centre) {
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
    p.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    p.drawEllipse(centre, 3.5, 3.5);
}

void DrawTarget(QPainter& p, const QRectF& card) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(246, 244, 238));
    p.drawRoundedRect(card, 4, 4);
    // The bottom inset of 46 leaves room for the gray strip, which sits 8 below the grid and is 18
    // high, and for the lower marks.
    const QRectF grid = card.adjusted(22, 20, -22, -46);
    const double w = grid.width() / kColumns, h = grid.height() / kRows;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            p.setBrush(PatchColour(row, column));
            // Each patch is one pixel short in both directions so the card shows between patches.
            p.drawRect(QRectF(grid.left() + column * w, grid.top() + row * h, w - 1, h - 1));
        }
    const double stepWidth = grid.width() / kGraySteps;
    for (int step = 0; step < kGraySteps; ++step) {
        // Integer steps run from 245 on the first step to 10 on the last.
        const int level = 245 - step * 235 / (kGraySteps - 1);
        p.setBrush(QColor(level, level, level));
        p.drawRect(QRectF(grid.left() + step * stepWidth, grid.bottom() + 8, stepWidth, 18));
    }
    // The three registration marks the operator clicks.
    DrawMark(p, card.topLeft() + QPointF(11, 10));
    DrawMark(p, card.topRight() + QPointF(-11, 10));
    DrawMark(p, card.bottomRight() + QPointF(-11, -10));
}

void DrawTitle(QPainter& p, const QRect& area) {
    p.setPen(Qt::white);
    QFont name = p.font();
    name.setPixelSize(46);
    name.setBold(true);
    p.setFont(name);
    p.drawText(area.adjusted(0, 0, 0, -64), Qt::AlignHCenter | Qt::AlignTop, base::StringOrEmpty(base::ui::kShortName));
    QFont line = name;
    line.setPixelSize(18);
    line.setBold(false);
    p.setFont(line);
    p.drawText(area.adjusted(0, 56, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               base::StringOrEmpty(base::ui::kProgramCaption));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(200, 214, 230));
    p.drawText(area.adjusted(0, 84, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromStdString(base::FormatMessage(base::ui::kVersionLine, TQX_VERSION)));
}

// The dialog frame: a raised bevel two pixels wide.
void DrawFrame(QPainter& p, const QRect& r) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(230, 236, 244));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(20, 28, 40));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(120, 140, 165));
    p.drawRect(r.adjusted(1, 1, -1, -1));
}

}  // namespace

QPixmap SplashPicture() {
    QPixmap picture(workflow::kSplashWidth, workflow::kSplashHeight);
    const QRect all = picture.rect();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(all.topLeft(), all.bottomLeft());
    sky.setColorAt(0, QColor(29, 53, 87));
    sky.setColorAt(1, QColor(69, 123, 157));
    p.fillRect(all, sky);
    DrawTarget(p, QRectF(40, 30, 420, 230));
    DrawTitle(p, QRect(0, 276, all.width(), 116));
    // Antialiasing is turned off for the frame so its one-pixel lines fall on whole pixels.
    // QRect's right and bottom are its last pixels, so the lines lie on the picture's edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawFrame(p, all);
    return picture;
}

}  // namespace tqx::ui
