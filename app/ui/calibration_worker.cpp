/*
 * Holds the calibration worker's scanner reference and the start-up check, which runs a complete
 * calibration only when the scanner reports one is due.
 */
#include "ui/calibration_worker.h"

#include <QMessageBox>

#include "scanner/cscan.h"
#include "ui/qt_text.h"

using namespace tqx;

CalibrationWorker::CalibrationWorker(CScan& scanner, QObject* parent) : QObject(parent), scanner_(scanner) {}

void CalibrationWorker::Start() {}

bool RunStartUpCheck(CScan& scanner, QWidget* mainWindow) {
    // A scanner that reports no calibration due passes without any box.
    if (!scanner.CheckCalibrationDue().due) return true;
    CalibrationProgress progress;
    // On failure, an error box with the error caption is shown before false is returned.
    if (scanner.RunCompleteCalibration(progress)) return true;
    QMessageBox::critical(mainWindow, ui::Text(msg::kErrorCaption), ui::Text(text::kCalibrationFailed));
    return false;
}
