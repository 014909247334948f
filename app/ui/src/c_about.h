// The about box and the start-up splash: a window without caption, in a
// dialog frame, the size of its picture, centred over its owner or, without
// one, over the display. A left click closes it. Without an owner it is the
// modeless splash, which start-up keeps up as long as it needs; with the main
// window as owner it is the modal about box.
#pragma once

#include <QDialog>
#include <QPixmap>

class CAbout : public QDialog {
public:
    explicit CAbout(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};
