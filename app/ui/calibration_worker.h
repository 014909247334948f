// The complete calibration of the calibration model: the worker started with
// the program, and the main window's check at its opening, which prompts the
// operator, runs the calibration and reports whether the program may go on.
#pragma once

#include <QObject>

class QWidget;

namespace tqx {
class CScan;
}

class CalibrationWorker : public QObject {
    Q_OBJECT
public:
    explicit CalibrationWorker(tqx::CScan& scanner, QObject* parent = nullptr);
    void Start();

private:
    tqx::CScan& scanner_;
};

// False when the calibration failed (its message has been shown): the main
// window then closes.
bool RunStartUpCheck(tqx::CScan& scanner, QWidget* mainWindow);
