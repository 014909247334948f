/*
 * Drives the profiling window: each press, image event or finished task updates control states and
 * returns effects for the caller to run. Phase 1 frames a preview through frame_, phase 2 places
 * registration marks on the scan through alignment_. A long task is entered with Begin, which
 * records it in running_ and holds the controls; its matching Finished or Ended call checks
 * running_, then End releases the controls and delivers a close asked for meanwhile. step_ picks
 * the instruction text.
 */
#include "workflow/profiling_window_model.h"

#include <algorithm>

#include "base/string_table.h"

namespace tqx::workflow {

using namespace control;

namespace {

ControlState Shown(int captionId) { return ControlState{true, true, false, captionId}; }
ControlState Hidden(int captionId) { return ControlState{false, false, false, captionId}; }

bool Contains(const ProfilingEffects& effects, ProfilingEffect e) {
    return std::find(effects.begin(), effects.end(), e) != effects.end();
}

// What stays usable, and readable, while a long step runs: Close cancels it.
constexpr std::initializer_list<int> kUsableWhileBusy = {kCancel, kStatusText, kProgressBar};

// The percentage follows the title after one blank.
std::string WithPercent(const std::string& title, int percent) {
    // A title already ending in a blank gets none added: "Scanning " and "Scanning" both give
    // "Scanning 40%".
    const bool blank = !title.empty() && title.back() == ' ';
    return title + (blank ? "" : " ") + std::to_string(percent) + "%";
}

}  // namespace

ProfilingWindowModel::ProfilingWindowModel(const ProfilingSetup& setup)
    : setup_(setup),
      controls_({
          {kPreviewOrCreate, Shown(base::ui::kPreview)},
          {kScanOrPrevious, Shown(base::ui::kScan)},
          {kOpenScan, Shown(base::ui::kOpenScannedTarget)},
          {kNextMark, Hidden(base::ui::kNextMark)},
          {kGotoStep1, Hidden(base::ui::kGotoStep1)},
          {kShowPatches, Hidden(base::ui::kShowPatches)},
          {kCancel, Shown(base::ui::kClose)},
          {kProfilingHelp, Shown(base::ui::kHelp)},
          {kCreateCaption, Hidden(base::ui::kCreateProfile)},
          {kPreviousCaption, Hidden(base::ui::kPreviousMark)},
          {kStatusText, Shown(0)},
          {kProgressBar, Hidden(0)},
      }) {
    EnableScanning();
}

// Preview and Scan only with a scanner; otherwise the scan file is the way on.
void ProfilingWindowModel::EnableScanning() {
    controls_.Enable(kPreviewOrCreate, setup_.scannerInUse);
    controls_.Enable(kScanOrPrevious, setup_.scannerInUse);
    controls_.FocusAndDefault(setup_.scannerInUse ? kPreviewOrCreate : kOpenScan);
}

ProfilingEffects ProfilingWindowModel::Begin(Step step, ProfilingEffect effect) {
    // Saved only when Busy() is false, so a step begun from inside another, as WarmUpEnded begins
    // the preview, keeps the status from before the first.
    if (!Busy()) statusBeforeStep_ = status_;
    running_ = step;
    controls_.Hold(kUsableWhileBusy);
    return {effect};
}

// A long step has ended; a close asked for meanwhile happens now.
ProfilingEffects ProfilingWindowModel::End(ProfilingEffects effects) {
    running_ = Step::None;
    controls_.Release();
    if (closeWaiting_) {
        closeWaiting_ = false;
        // Added once: a list that already ends profiling gets no second EndProfiling.
        if (!Contains(effects, ProfilingEffect::EndProfiling)) effects.push_back(ProfilingEffect::EndProfiling);
    }
    return effects;
}

ProfilingEffects ProfilingWindowModel::StartFirstPreview() {
    // Ignored while busy or once the instruction window is open; without a scanner the instruction
    // window opens at once, at step 1, with no preview.
    if (Busy() || instructionOpen_) return {};
    if (!setup_.scannerInUse) return OpenInstructionWindow({});
    return Begin(Step::FirstPreview, ProfilingEffect::RunPreview);
}

ProfilingEffects ProfilingWindowModel::OpenInstructionWindow(ProfilingEffects effects) {
    instructionOpen_ = true;
    step_ = 1;
    followImage_ = true;
    // Inserted at the front, so the window is created and placed before the effects passed in,
    // such as RepaintImage.
    effects.insert(effects.begin(), {ProfilingEffect::CreateInstructionWindow, ProfilingEffect::PlaceInstructionWindow});
    return effects;
}

ProfilingEffects ProfilingWindowModel::Press(int controlId) {
    // Close is handled before the busy check, since it is the one press that counts during a long
    // step.
    if (controlId == kCancel) return CloseRequested();
    if (Busy() || !controls_.Usable(controlId)) return {};
    if (controlId == kProfilingHelp) return {ProfilingEffect::OpenHelp};
    return phase_ == 1 ? PressInPhase1(controlId) : PressInPhase2(controlId);
}

ProfilingEffects ProfilingWindowModel::CloseRequested() {
    if (!Busy()) return {ProfilingEffect::EndProfiling};
    // A close during a long step waits; End adds EndProfiling when the step finishes.
    closeWaiting_ = true;
    return {};
}

ProfilingEffects ProfilingWindowModel::PressInPhase1(int controlId) {
    // Preview and Scan first pass the warm-up gate; WarmUpEnded goes on with the step recorded
    // here.
    if (controlId == kPreviewOrCreate) return Begin(Step::WarmUpForPreview, ProfilingEffect::RunWarmUpGate);
    if (controlId == kScanOrPrevious) return Begin(Step::WarmUpForScan, ProfilingEffect::RunWarmUpGate);
    if (controlId == kOpenScan) return Begin(Step::ChoosingScanFile, ProfilingEffect::ChooseScanFile);
    return {};
}

ProfilingEffects ProfilingWindowModel::PressInPhase2(int controlId) {
    switch (controlId) {
    case kPreviewOrCreate:
        return Begin(Step::Creation, ProfilingEffect::RunCreateProfile);
    case kScanOrPrevious:
        return PreviousMark();
    case kNextMark:
        return NextMark();
    case kGotoStep1:
        return GotoStep1();
    case kShowPatches:
        return ToggleShowPatches();
    default:
        return {};
    }
}

ProfilingEffects ProfilingWindowModel::WarmUpEnded(bool passed) {
    // Only a pending warm-up takes the result; a failed gate just releases the controls.
    if (running_ != Step::WarmUpForPreview && running_ != Step::WarmUpForScan) return {};
    if (!passed) return End({});
    if (running_ == Step::WarmUpForPreview) {
        frame_.ClearFrame();
        return Begin(Step::Preview, ProfilingEffect::RunPreview);
    }
    return EnterScan(ProfilingEffect::RunScan);
}

ProfilingEffects ProfilingWindowModel::ScanFileChosen(bool chosen) {
    if (running_ != Step::ChoosingScanFile) return {};
    if (!chosen) return End({});
    return EnterScan(ProfilingEffect::RunOpenScan);
}

ProfilingEffects ProfilingWindowModel::EnterScan(ProfilingEffect run) {
    // No Begin here: running_ was set and the controls held by the warm-up or the file choice, so
    // the status saved then stays.
    phase_ = 2;
    // A failed scan in ScanFinished undoes this, back to phase 1 with the frame resumed.
    frame_.Freeze();
    running_ = Step::Scan;
    ProfilingEffects effects{ProfilingEffect::NoteInstructionPlace};
    // Centred over the image only while followImage_ is set, as OpenInstructionWindow sets it.
    if (followImage_) effects.push_back(ProfilingEffect::CentreInstructionOverImage);
    effects.push_back(run);
    return effects;
}

ProfilingEffects ProfilingWindowModel::PreviewFinished(const PreviewOutcome& outcome) {
    if (running_ != Step::Preview && running_ != Step::FirstPreview) return {};
    const bool first = running_ == Step::FirstPreview;
    if (outcome.ok) {
        frame_.ShowPreview(outcome.width, outcome.height, setup_.imageView);
        frame_.ApplyProposal(outcome.proposal);
    } else {
        frame_.ClearPreview();
    }
    // Only a failed preview puts back the earlier status.
    if (!outcome.ok) RestoreStatus();
    // A later preview, good or not, only repaints; a failed first preview ends profiling, a good
    // one opens the instruction window at step 1.
    if (!first) return End({ProfilingEffect::RepaintImage});
    if (!outcome.ok) return End({ProfilingEffect::EndProfiling});
    return End(OpenInstructionWindow({ProfilingEffect::RepaintImage}));
}

ProfilingEffects ProfilingWindowModel::ScanFinished(bool ok, int32_t width, int32_t height) {
    if (running_ != Step::Scan) return {};
    if (ok) return End(ScanSucceeded(width, height));
    RestoreStatus();
    // The instruction window goes back where NoteInstructionPlace recorded it.
    phase_ = 1;
    frame_.Resume();
    return End({ProfilingEffect::RestoreInstructionPlace, ProfilingEffect::RepaintImage});
}

ProfilingEffects ProfilingWindowModel::ScanSucceeded(int32_t width, int32_t height) {
    alignment_.ShowScan(width, height, setup_.imageView, setup_.kodakTarget);
    controls_.SetCaption(kPreviewOrCreate, base::ui::kCreateProfile);
    controls_.SetCaption(kScanOrPrevious, base::ui::kPreviousMark);
    for (int id : {kNextMark, kShowPatches, kGotoStep1}) controls_.Show(id, true);
    controls_.Show(kOpenScan, false);
    // The phase-2 controls are shown but disabled until marks are proposed or placed; only Goto
    // Step 1 starts usable.
    for (int id : {kShowPatches, kPreviewOrCreate, kScanOrPrevious, kNextMark}) controls_.Enable(id, false);
    controls_.Enable(kGotoStep1, true);
    controls_.Check(kShowPatches, false);
    controls_.FocusAndDefault(kGotoStep1);
    step_ = 2;
    return {ProfilingEffect::ActivateInstructionWindow, ProfilingEffect::RepaintImage};
}

ProfilingEffects ProfilingWindowModel::CreationFinished(bool created) {
    if (running_ != Step::Creation) return {};
    // A cancelled or failed creation leaves phase 2 as it was.
    if (!created) RestoreStatus();
    return End(created ? ProfilingEffects{ProfilingEffect::EndProfiling} : ProfilingEffects{});
}

std::optional<InstructionStep> ProfilingWindowModel::InstructionTexts() const {
    // While proposed marks stand, the last step's caption is shown with the proposal text instead
    // of a step's own.
    if (marksProposed_) return InstructionStep{base::text::kStepCaption + kLastStep - 1, base::ui::kMarksProposedText};
    std::optional<InstructionStep> texts = StepTexts(step_, setup_.innerMarks);
    // Without a scanner, step 1 tells how to open a scan file instead.
    if (texts && step_ == 1 && !setup_.scannerInUse) texts->textId = base::ui::kOpenScanStepText;
    return texts;
}

ProfilingEffects ProfilingWindowModel::MarksProposed(const engine::RegistrationMarks& marks) {
    // Proposals count only in phase 2, with nothing running, when alignment_ accepts them; they
    // jump straight to the last step, ready to create.
    if (phase_ != 2 || Busy() || !alignment_.ProposeMarks(marks)) return {};
    controls_.Enable(kPreviewOrCreate, true);
    controls_.Enable(kShowPatches, true);
    controls_.Enable(kNextMark, true);
    controls_.Enable(kScanOrPrevious, false);
    controls_.FocusAndDefault(kPreviewOrCreate);
    step_ = kLastStep;
    marksProposed_ = true;
    return {ProfilingEffect::RepaintImage};
}

ProfilingEffects ProfilingWindowModel::MarkPlaced(int mark) {
    marksProposed_ = false;
    // Next Mark leads only to a placed mark: placing mark 1 again after
    // stepping back must not leave it enabled towards an unplaced mark 2.
    const int current = alignment_.CurrentMark();
    controls_.Enable(kNextMark, current < kBottomRightMark && alignment_.MarksPlaced() >= current);
    if (mark == kBottomRightMark) {
        controls_.Enable(kPreviewOrCreate, true);
        controls_.Enable(kShowPatches, true);
        controls_.FocusAndDefault(kPreviewOrCreate);
    } else {
        controls_.Enable(kScanOrPrevious, true);
        controls_.FocusAndDefault(kScanOrPrevious);
    }
    // The next mark's instruction, or the one to create the profile after the last mark.
    step_ = mark + 2;
    return {ProfilingEffect::RepaintImage};
}

ProfilingEffects ProfilingWindowModel::NextMark() {
    if (!alignment_.NextMark()) return {};
    marksProposed_ = false;
    const int current = alignment_.CurrentMark();
    controls_.Enable(kScanOrPrevious, true);
    // Next Mark is disabled while the current mark is unplaced or is the last, and focus moves to
    // Previous Mark.
    if (alignment_.MarksPlaced() < current || current == kBottomRightMark) {
        controls_.FocusAndDefault(kScanOrPrevious);
        controls_.Enable(kNextMark, false);
    }
    // Mark m's instruction is step m + 1, so mark 2 shows step 3; MarkPlaced moves one further, to
    // m + 2.
    step_ = current + 1;
    return {ProfilingEffect::RepaintImage};
}

ProfilingEffects ProfilingWindowModel::PreviousMark() {
    if (!alignment_.PreviousMark()) return {};
    marksProposed_ = false;
    const int current = alignment_.CurrentMark();
    controls_.Enable(kNextMark, true);
    // At the first mark there is nothing to go back to, so Previous Mark is disabled and Next Mark
    // takes focus.
    if (current == kUpperLeftMark) {
        controls_.FocusAndDefault(kNextMark);
        controls_.Enable(kScanOrPrevious, false);
    }
    step_ = current + 1;
    return {ProfilingEffect::RepaintImage};
}

ProfilingEffects ProfilingWindowModel::GotoStep1() {
    // Undoes every phase-2 change: captions, visible controls, status and alignment are reset and
    // the scan is discarded.
    phase_ = 1;
    marksProposed_ = false;
    controls_.SetCaption(kPreviewOrCreate, base::ui::kPreview);
    controls_.SetCaption(kScanOrPrevious, base::ui::kScan);
    EnableScanning();
    controls_.Check(kShowPatches, false);
    for (int id : {kNextMark, kShowPatches, kGotoStep1}) controls_.Show(id, false);
    controls_.Show(kOpenScan, true);
    // With a scanner, Scan takes focus rather than the Preview that EnableScanning chose.
    if (setup_.scannerInUse) controls_.FocusAndDefault(kScanOrPrevious);
    status_.clear();
    alignment_.Discard();
    // The frame stays until a new preview replaces it: Scan takes it again.
    frame_.Resume();
    step_ = 1;
    ProfilingEffects effects{ProfilingEffect::DiscardScan, ProfilingEffect::RepaintImage};
    if (followImage_) effects.push_back(ProfilingEffect::PlaceInstructionWindow);
    effects.push_back(ProfilingEffect::ActivateInstructionWindow);
    return effects;
}

ProfilingEffects ProfilingWindowModel::ToggleShowPatches() {
    // The new state is the opposite of the box's current one and goes to both the control and the
    // alignment's drawing.
    const bool on = !controls_[kShowPatches].checked;
    controls_.Check(kShowPatches, on);
    alignment_.SetShowPatches(on);
    return {ProfilingEffect::RepaintImage};
}

void ProfilingWindowModel::ProgressBegun(const std::string& title) {
    progressTitle_ = title;
    status_ = title;
    progress_ = 0;
    controls_.Show(kProgressBar, true);
}

void ProfilingWindowModel::ProgressAdvanced(int percent) {
    // Out-of-range values are clamped: 140 shows as 100%, -5 as 0%.
    progress_ = std::clamp(percent, 0, 100);
    status_ = WithPercent(progressTitle_, progress_);
}

// Only the bar is hidden; the last status text stays.
void ProfilingWindowModel::ProgressEnded() { controls_.Show(kProgressBar, false); }

ProfilingEffects ProfilingWindowModel::ImagePress(base::ViewPoint p) {
    if (Busy()) return {};
    // In phase 1 a press repaints only if frame_ reports a change; in phase 2 it places a mark.
    if (phase_ == 1) return frame_.Press(p) ? ProfilingEffects{ProfilingEffect::RepaintImage} : ProfilingEffects{};
    const std::optional<int> placed = alignment_.PlaceMark(p);
    return placed ? MarkPlaced(*placed) : ProfilingEffects{};
}

void ProfilingWindowModel::ImageDrag(base::ViewPoint p) {
    if (!Busy() && phase_ == 1) frame_.Drag(p);
}

ProfilingEffects ProfilingWindowModel::ImageRelease(base::ViewPoint p) {
    // Unlike press and drag, a release is not refused while busy, so a frame drag begun before a
    // step still ends.
    if (phase_ != 1 || !frame_.Dragging()) return {};
    frame_.Release(p);
    return {ProfilingEffect::RepaintImage};
}

CursorKind ProfilingWindowModel::ImageCursor(base::ViewPoint p) const {
    return phase_ == 1 ? frame_.Cursor(p) : alignment_.Cursor(p);
}

}  // namespace tqx::workflow
