// The about box, and the splash shown while the program starts: one window
// of the splash picture's size. Without an owner it is the splash: modeless,
// without frame, centred on the screen; with one, the modal about box
// centred over it. A click closes it.
#pragma once

#include <QDialog>

class CAbout : public QDialog {
    Q_OBJECT
public:
    explicit CAbout(QWidget* owner = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
