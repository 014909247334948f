// The complete calibration's progress window, "Complete Calibration": the
// text, a bar from 0 to 100 and a "%d %%" label, refreshed once a second from
// the value the scanner manager counts up on the calibration's thread. Enter
// and Esc are swallowed and the close box does nothing, so the window cannot
// be dismissed while the scanner calibrates.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include "scanner/cscan.h"

class QLabel;
class QProgressBar;

class WholeCaliProgress : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 1000;

    explicit WholeCaliProgress(const tqx::scanner::CalibrationProgress& progress, QWidget* parent = nullptr);

    // Bar at 0, centred on the display, shown in front, the refresh running.
    void Begin();
    // The bar and the label from the progress value.
    void Refresh();
    // The refresh stopped and the window hidden.
    void End();

    // Tests refresh faster than once a second.
    void SetRefreshInterval(int milliseconds) { refresh_.setInterval(milliseconds); }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const tqx::scanner::CalibrationProgress& progress_;
    QTimer refresh_;
    QProgressBar* bar_ = nullptr;
    QLabel* percent_ = nullptr;
};

namespace tqx::ui {

// The label's text for a percentage: the table's "%d %%" filled in without
// handing the table's text to printf.
QString PercentText(int percent);

}  // namespace tqx::ui
