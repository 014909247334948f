/*
 * Paints a map of per-patch colour differences: an outline grid with one cell per patch place, a
 * row of neutral steps under it, and each measured patch filled with a colour running from green
 * to red. The places and the differences of the accuracy result are paired by index, both when
 * painting and when the tool tip finds the cell under the pointer.
 */
#include "patch_error_map.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "engine/reference/patch_tables.h"
#include "c_result.h"

namespace tqx::ui {
namespace {

// A difference of 6 or more is drawn fully red.
constexpr double kRedFrom = 6.0;  // CIEDE2000
constexpr int kGap = 6;           // between the grid and the gray scale

}  // namespace

QColor DifferenceColour(double difference) {
    const double t = std::clamp(difference / kRedFrom, 0.0, 1.0);
    // The hue runs from 1/3 (green) at t 0 to 0 (red) at t 1; a difference of 3.0 gives t 0.5 and
    // hue 1/6, yellow. Negative values clamp to green.
    return QColor::fromHsvF(static_cast<float>((1.0 - t) / 3.0), 0.85f, 0.95f);
}

PatchErrorMap::PatchErrorMap(const accuracy::TargetAccuracy& accuracy, QWidget* parent)
    : QWidget(parent), accuracy_(accuracy) {
    setFixedSize(sizeHint());
}

QSize PatchErrorMap::sizeHint() const {
    // One extra row holds the neutral steps, and the extra pixel lets the right and bottom
    // outlines of the last cells fit.
    return QSize(engine::kGridColumns * kCell + 1, (engine::kGridRows + 1) * kCell + kGap + 1);
}

QRect PatchErrorMap::CellOf(const engine::PatchPlace& place) const {
    // Rows and columns are counted from 1.
    if (!place.Neutral()) return QRect((place.column - 1) * kCell, (place.row - 1) * kCell, kCell, kCell);
    // The 24 steps share the grid's width.
    const int width = engine::kGridColumns * kCell;
    // Each step's edges come from the same integer formula, so the remainder of the division is
    // spread over the steps and neighbouring steps share an edge with no gap.
    const int left = (place.column - 1) * width / engine::kNeutralCount;
    const int right = place.column * width / engine::kNeutralCount;
    return QRect(left, engine::kGridRows * kCell + kGap, right - left, kCell);
}

void PatchErrorMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.setBrush(palette().button());
    for (int row = 1; row <= engine::kGridRows; ++row)
        for (int column = 1; column <= engine::kGridColumns; ++column)
            p.drawRect(CellOf(engine::PatchPlace{row, column}));
    for (int step = 1; step <= engine::kNeutralCount; ++step) p.drawRect(CellOf(engine::PatchPlace{0, step}));
    const std::vector<double>& differences = accuracy_.overall.differences;
    // Only as many patches are filled as the shorter of the two lists holds.
    for (size_t i = 0; i < accuracy_.places.size() && i < differences.size(); ++i) {
        p.setBrush(DifferenceColour(differences[i]));
        p.drawRect(CellOf(accuracy_.places[i]));
    }
}

bool PatchErrorMap::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    for (size_t i = 0; i < accuracy_.places.size() && i < accuracy_.overall.differences.size(); ++i) {
        if (CellOf(accuracy_.places[i]).contains(at)) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               DifferenceText(accuracy_.overall.differences[i]), this);
            return true;
        }
    }
    // With no patch under the pointer, any tip shown before is hidden, and the event is still
    // reported as handled, so the base widget shows no tip of its own.
    QToolTip::hideText();
    event->ignore();
    return true;
}

}  // namespace tqx::ui
