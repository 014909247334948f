// The profiling window: the image view in its frame, Preview / Create
// Profile..., Scan / <<Previous Mark, Next Mark>>, Goto Step1, Show Patches,
// "Open scanned target...", Close and Help, the status line and the
// progress bar; and the instruction window floating over it. It renders the
// profiling window's model and carries out the effects of its commands: the
// warm-up gate, the preview, the scan (or the scan file), profile creation
// with its save and result dialogs, and the instruction window's moves.
// Preview, scan, file reading and profile building run on the worker
// thread as the session's steps; their progress and status arrive through
// the operator's signals, and what they return is shown and applied to the
// session here, on the window thread.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/result.h"
#include "base/step_progress.h"
#include "engine/planes/target_image.h"
#include "c_instruct.h"
#include "control_view.h"
#include "profiling_context.h"
#include "workflow/profiling_window_model.h"

class QLabel;
class QProgressBar;

namespace tqx::engine {
struct CreatedProfiles;
struct PreparedCreation;
struct SaveProfileAnswer;
}  // namespace tqx::engine

namespace tqx::ui {

class CImageWnd;

class CCalibrate : public QDialog {
    Q_OBJECT
public:
    CCalibrate(const ProfilingContext& context, workflow::ProfilingWindowModel& model,
               std::function<void()> endProfiling);
    ~CCalibrate() override;

    void Carry(const workflow::ProfilingEffects& effects);
    // The model is gone (the window is being destroyed): nothing is rendered
    // or forwarded any more.
    void Detach();
    void DestroyInstruction();

    CImageWnd* ImageView() const { return image_; }
    CInstruct* Instruction() const { return instruct_; }
    // The image frame (control 1012) on the screen.
    QRect ImageFrameOnScreen() const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Press(int controlId);
    void Escape();
    void Render();
    void RenderStatus();
    void CarryOne(workflow::ProfilingEffect effect);
    template <typename Value>
    void RunStep(std::function<Value()> step, std::function<void(Value)> apply);
    void RunPreview();
    void RunScan();
    void ChooseScanFile();
    void RunOpenScan();
    struct Scanned;
    void RunScanStep(std::function<base::Result<engine::TargetImage>(base::StepProgress&)> scan);
    void ScanDone(Scanned scanned);
    void CreateProfile();
    void BuildProfiles(const engine::PreparedCreation& prepared, const engine::SaveProfileAnswer& answer);
    void ShowCreated(const base::Result<engine::CreatedProfiles>& created);
    void PlaceInstruction(bool besideImage);
    void ConnectProgress();

    ProfilingContext context_;
    workflow::ProfilingWindowModel* model_;
    std::function<void()> endProfiling_;
    ControlView controls_;
    CImageWnd* image_;
    QLabel* status_;
    QProgressBar* progress_;
    QPointer<CInstruct> instruct_;
    QPoint notedInstructionPlace_;
    std::filesystem::path scanFile_;
    std::filesystem::path scannedImage_;  // the file the image came from; empty for the scanner's scan
};

}  // namespace tqx::ui
