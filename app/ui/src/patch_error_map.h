// The result window's picture of the target: every patch of the grid and
// the gray scale below it, coloured by how far the profile's colour of it
// lies from the reference (green for a difference below 1, through yellow
// about 3, to red from 6 on); positions the target lacks stay grey. A
// patch's tooltip gives its difference.
#pragma once

#include <QColor>
#include <QWidget>

#include "accuracy/target_accuracy.h"

namespace tqx::ui {

QColor DifferenceColour(double difference);

class PatchErrorMap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 16;

    explicit PatchErrorMap(const accuracy::TargetAccuracy& accuracy, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where a patch is drawn.
    QRect CellOf(const engine::PatchPlace& place) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    accuracy::TargetAccuracy accuracy_;
};

}  // namespace tqx::ui
