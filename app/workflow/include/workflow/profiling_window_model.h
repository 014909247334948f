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
#include <vector>

#include "workflow/alignment_model.h"
#include "workflow/control_ids.h"
#include "workflow/control_set.h"
#include "workflow/instruction_steps.h"
#include "workflow/selection_frame.h"

namespace tqx::workflow {

// What the profiling window must do after an event of its model, besides
// copying the model's state onto its widgets: the long steps that it runs on
// the worker thread and reports back when they end, and window operations.
// The window handles every one in a switch of its own, so an effect added
// here without a handler does not compile.
enum class ProfilingEffect {
    // Long steps. Each is answered by the model's matching report.
    RunWarmUpGate,     // DecideWarmUp and the warm-up dialog -> WarmUpEnded
    RunPreview,        // the preview and the frame proposal -> PreviewFinished
    RunScan,           // the final scan -> ScanFinished
    ChooseScanFile,    // the open-file dialog for a scan file -> ScanFileChosen
    RunOpenScan,       // the chosen scan file read into the planes -> ScanFinished
    RunCreateProfile,  // profile creation with the save and result dialogs -> CreationFinished
    OpenHelp,
    EndProfiling,      // the main window ends the profiling window (MainWindowModel::EndProfiling)

    // The instruction window.
    CreateInstructionWindow,
    PlaceInstructionWindow,      // its automatic place, InstructionPlace()
    CentreInstructionOverImage,  // CentreOnScreen() over the image frame
    NoteInstructionPlace,        // remember where it is now
    RestoreInstructionPlace,     // back to the noted place
    ActivateInstructionWindow,

    // The image view.
    DiscardScan,   // release the scanned image and its buffers
    RepaintImage,
};

using ProfilingEffects = std::vector<ProfilingEffect>;

struct ProfilingSetup {
    base::ViewRect imageView;  // the view's own rectangle, ImageViewClient() of frame 1012
    bool innerMarks = false;   // UsesInnerMarks() of the chosen media and type
    bool kodakTarget = false;  // the chosen target's maker flag
    // Without a scanner in use Preview and Scan stay grayed and the target
    // comes from a scan file ("Open scanned target...").
    bool scannerInUse = true;
};

// A preview's outcome: the preview's size and the frame that ProposeFrame
// made of it.
struct PreviewOutcome {
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
    base::ViewRect proposal;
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

    // The preview that Start Profiling runs at once, without a gate; without
    // a scanner, the instruction window at step 1 at once.
    ProfilingEffects StartFirstPreview();
    // A press of a button or of the check box.
    ProfilingEffects Press(int controlId);
    // Close, the close box, or Esc in the instruction window. While a step
    // runs the window closes when it ends; the front end cancels the step.
    ProfilingEffects CloseRequested();
    void InstructionMovedByOperator() { followImage_ = false; }

    // Outcomes of the long steps.
    ProfilingEffects WarmUpEnded(bool passed);
    ProfilingEffects PreviewFinished(const PreviewOutcome& outcome);
    // "Open scanned target..." in phase 1: the file dialog's answer. A file
    // chosen goes on as a scan does (phase 2, the instruction window centred)
    // without the warm-up gate; its reading ends with ScanFinished.
    ProfilingEffects ScanFileChosen(bool chosen);
    ProfilingEffects ScanFinished(bool ok, int32_t width, int32_t height);
    // The marks the mark finder found in the scan, right after it and before
    // any click: all three placed, the first one's corner shown, Create
    // Profile... and Show Patches usable, and the instruction says they were
    // found. The operator may still step through them and click them again.
    ProfilingEffects MarksProposed(const engine::RegistrationMarks& marks);
    ProfilingEffects CreationFinished(bool created);

    // The status line and progress bar of a long step (through the
    // Operator's progress calls): the title, then the title with the
    // percentage, and the bar hidden at the end. A step that fails or is
    // cancelled leaves the status line as it was before the step.
    void ProgressBegun(const std::string& title);
    void ProgressAdvanced(int percent);
    void ProgressEnded();
    // A status the step sets on its own ("Scan completed").
    void StatusSet(const std::string& text) { status_ = text; }

    // The image view's mouse: in phase 1 the selection frame, in phase 2 a
    // click places the current mark.
    ProfilingEffects ImagePress(base::ViewPoint p);
    void ImageDrag(base::ViewPoint p);
    ProfilingEffects ImageRelease(base::ViewPoint p);
    CursorKind ImageCursor(base::ViewPoint p) const;
    // A tick of the selection frame's animation timer: true when the marching outline must be repainted.
    bool AnimationTick() { return frame_.Tick(); }

private:
    enum class Step { None, WarmUpForPreview, WarmUpForScan, ChoosingScanFile, FirstPreview, Preview, Scan, Creation };

    ProfilingEffects Begin(Step step, ProfilingEffect effect);
    ProfilingEffects End(ProfilingEffects effects);
    ProfilingEffects PressInPhase1(int controlId);
    ProfilingEffects PressInPhase2(int controlId);
    ProfilingEffects EnterScan(ProfilingEffect run);
    ProfilingEffects ScanSucceeded(int32_t width, int32_t height);
    ProfilingEffects MarkPlaced(int mark);
    ProfilingEffects NextMark();
    ProfilingEffects PreviousMark();
    ProfilingEffects GotoStep1();
    ProfilingEffects ToggleShowPatches();
    ProfilingEffects OpenInstructionWindow(ProfilingEffects effects);
    void EnableScanning();
    void RestoreStatus() { status_ = statusBeforeStep_; }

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
    std::string statusBeforeStep_;
    std::string progressTitle_;
    int progress_ = 0;

    SelectionFrame frame_;
    AlignmentModel alignment_;
};

}  // namespace tqx::workflow
