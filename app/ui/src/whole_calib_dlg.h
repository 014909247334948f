// The complete calibration's prompt, "Complete Calibration", in one of its
// three modes (workflow/main_window_opening.h): prepare (place the ruler,
// "Calibrate"), connect the transparency adapter ("OK", which ends the
// prompt only once the adapter is reported present), and finished ("OK").
// Each shows its picture above its text; it is centred on the display and
// brought to the front. Only its button ends it: Esc and the close box do
// not, so no step of the calibration is skipped by accident.
#pragma once

#include <QDialog>
#include <functional>
#include <utility>

class WholeCalibDlg : public QDialog {
    Q_OBJECT
public:
    // adapterPresent: the connect mode's test, asked on every press of OK
    // (it opens the scanner again); without one OK ends the prompt.
    explicit WholeCalibDlg(int mode, std::function<bool()> adapterPresent = {}, QWidget* owner = nullptr);

    int Mode() const { return mode_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Press();

    int mode_;
    std::function<bool()> adapterPresent_;
};
