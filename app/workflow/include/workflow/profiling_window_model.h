// The profiling window as plain state: its two phases, which of Preview,
// Scan, the mark buttons, Goto Step1, Show Patches, Close and Help is shown,
// enabled, focused and default, the captions of the two buttons that change
// role in phase 2, the status line and progress bar, the instruction step,
// and whether the instruction window still follows its automatic place. It
// owns the image view's selection frame and alignment state.
//
// The model never calls the scanner: a command answers with the effects the
// front end carries out (a warm-up gate, a preview, a scan or a profile
// creation on a worker thread, window moves), and the front end reports each
// outcome back. While a long step runs the window takes no presses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "workflow/alignment_model.h"
#include "workflow/control_ids.h"
#include "workflow/control_set.h"
#include "workflow/instruction_steps.h"
#include "workflow/selection_frame.h"
#include "workflow/workflow_effects.h"

namespace tqx::workflow {

struct ProfilingSetup {
    ViewRect imageView;        // the view's own rectangle, ImageViewClient() of frame 1012
    bool innerMarks = false;   // UsesInnerMarks() of the chosen media and type
    bool kodakTarget = false;  // the chosen target's maker flag
};

// A preview's outcome: the preview's size and the frame that ProposeFrame
// made of it.
struct PreviewOutcome {
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
    ViewRect proposal;
};

class ProfilingWindowModel {
public:
    // The window opening: phase 1, the progress bar and the phase-2
    // controls hidden, no instruction window yet.
    explicit ProfilingWindowModel(const ProfilingSetup& setup);

    int Phase() const { return phase_; }
    bool FollowImage() const { return followImage_; }
    const ControlSet& Controls() const { return controls_; }
    bool Busy() const { return running_ != Step::None; }
    // The operator closed the window while a step ran: cancel it (Esc).
    bool CloseWaiting() const { return closeWaiting_; }

    bool InstructionWindowOpen() const { return instructionOpen_; }
    int InstructionStepNumber() const { return step_; }
    std::optional<InstructionStep> InstructionTexts() const;

    const std::string& StatusText() const { return status_; }
    bool ProgressVisible() const { return controls_[control::kProgressBar].visible; }
    int ProgressValue() const { return progress_; }

    const SelectionFrame& Frame() const { return frame_; }
    const AlignmentModel& Alignment() const { return alignment_; }

    // The preview that Start Profiling runs at once, without a gate.
    Effects StartFirstPreview();
    // A press of a button or of the check box.
    Effects Press(int controlId);
    // Close, the close box, or Esc in the instruction window. While a step
    // runs the window closes when it ends; the front end cancels the step.
    Effects CloseRequested();
    void InstructionMovedByOperator() { followImage_ = false; }

    // Outcomes of the long steps.
    Effects WarmUpEnded(bool passed);
    Effects PreviewFinished(const PreviewOutcome& outcome);
    // "Open scanned target..." in phase 1: the file dialog's answer. A file
    // chosen goes on as a scan does (phase 2, the instruction window centred)
    // without the warm-up gate; its reading ends with ScanFinished.
    Effects ScanFileChosen(bool chosen);
    Effects ScanFinished(bool ok, int32_t width, int32_t height);
    // The marks the mark finder found in the scan, right after it and before
    // any click: all three placed, the first one's corner shown, Create
    // Profile... and Show Patches usable, and the instruction says they were
    // found. The operator may still step through them and click them again.
    Effects MarksProposed(const RegistrationMarks& marks);
    Effects CreationFinished(bool created);

    // The status line and progress bar of a long step (through the
    // Operator's progress calls): the title, then the title with the
    // percentage, and the bar hidden at the end.
    void ProgressBegun(const std::string& title);
    void ProgressAdvanced(int percent);
    void ProgressEnded();
    // A status the step sets on its own ("Scan completed").
    void StatusSet(const std::string& text) { status_ = text; }

    // The image view's mouse: in phase 1 the selection frame, in phase 2 a
    // click places the current mark.
    Effects ImagePress(Point p);
    void ImageDrag(Point p);
    Effects ImageRelease(Point p);
    CursorKind ImageCursor(Point p) const;
    // Timer 99: true when the marching outline must be repainted.
    bool AnimationTick() { return frame_.Tick(); }

private:
    enum class Step { None, WarmUpForPreview, WarmUpForScan, ChoosingScanFile, FirstPreview, Preview, Scan, Creation };

    Effects Begin(Step step, Effect effect);
    Effects End(Effects effects);
    Effects PressInPhase1(int controlId);
    Effects PressInPhase2(int controlId);
    Effects EnterScan(Effect run);
    Effects ScanSucceeded(int32_t width, int32_t height);
    Effects MarkPlaced(int mark);
    Effects NextMark();
    Effects PreviousMark();
    Effects GotoStep1();
    Effects ToggleShowPatches();

    ProfilingSetup setup_;
    ControlSet controls_;
    int phase_ = 1;
    bool followImage_ = true;
    bool instructionOpen_ = false;
    int step_ = 0;
    bool marksProposed_ = false;  // until the operator moves on from the proposal
    Step running_ = Step::None;
    bool closeWaiting_ = false;

    std::string status_;
    std::string progressTitle_;
    int progress_ = 0;

    SelectionFrame frame_;
    AlignmentModel alignment_;
};

}  // namespace tqx::workflow
