// The main window: the Model, Media and Type drop-down buttons, "Start
// Profiling...", Close and Help, and its window menu (scanner information,
// scanner probe, about). It renders the main window's model and the
// session's menus, forwards the operator's choices to the session, and
// carries out the model's effects: the warm-up gate, the profiling window it
// opens and the way back, the window-menu commands. While profiling it is
// hidden and its window-menu commands are grayed.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "c_calibrate.h"
#include "control_view.h"
#include "profiling_context.h"
#include "core/scanner_report.h"
#include "workflow/main_window_model.h"

class CalibrationWorker;
class QMenu;

namespace tqx::ui {

class CMenuButton;

class CMain : public QDialog {
    Q_OBJECT
public:
    // calibration: the complete calibration's worker, whose check runs at
    // the opening for the calibration model.
    CMain(const ProfilingContext& context, CalibrationWorker& calibration, std::function<void()> destroySplash);
    ~CMain() override;

    // The initialisation: the menus filled, then, once the splash has had
    // its time, the splash destroyed and the window shown (or ended at once
    // when the scanner offers no media or its calibration fails).
    void Open();

    workflow::MainWindowModel& Model() { return model_; }
    CCalibrate* Profiling() const { return profiling_; }
    QMenu* WindowMenu() const { return windowMenu_; }
    CMenuButton* MenuButton(int controlId) const;

    void Carry(const workflow::MainWindowEffects& effects);

signals:
    // The window is shown and ready for the operator.
    void opened();
    // The main window has ended: the program shuts down.
    void ended();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FinishOpening();
    void Press(int controlId);
    void StartProfiling();
    void Choose(int controlId, int command);
    void ChooseCustomTarget();
    void WindowCommand(int commandId);
    void CarryOne(workflow::MainWindowEffect effect);
    void ShowScannerReports(const std::vector<core::ScannerReport>& scanners);
    void OpenProfilingWindow();
    void DestroyProfilingWindow();
    void EndProfiling();
    void Render();
    void RenderMenus();
    workflow::ProfilingSetup Setup() const;

    ProfilingContext context_;
    CalibrationWorker& calibration_;
    std::function<void()> destroySplash_;
    workflow::MainWindowModel model_;
    ControlView controls_;
    QMenu* windowMenu_;
    QPointer<CCalibrate> profiling_;
};

}  // namespace tqx::ui
