/*
 * Holds the main window's control states and its profiling session, and answers each action with a
 * list of effects for the caller to carry out. Starting takes two calls: PressStartProfiling sets
 * gateRunning_ and asks for the warm-up gate, then WarmUpEnded puts a ProfilingWindowModel in
 * profiling_. While profiling_ holds a session, Cancel, the added window commands and several
 * window-menu items are refused, until EndProfiling clears it.
 */
#include "workflow/main_window_model.h"

#include <algorithm>

#include "base/operator.h"
#include "base/string_table.h"

namespace tqx::workflow {

using namespace control;

MainWindowModel::MainWindowModel()
    : controls_({
          {kStartProfiling, ControlState{true, true, false, base::ui::kStartProfiling}},
          {kCancel, ControlState{true, true, false, base::ui::kClose}},
          {kMainHelp, ControlState{true, true, false, base::ui::kHelp}},
          {kModelButton, ControlState{true, true, false, 0}},
          {kMediaButton, ControlState{true, true, false, 0}},
          {kTypeButton, ControlState{true, true, false, 0}},
          {kTargetNote, ControlState{true, true, false, base::ui::kTargetNote}},
      }) {
    controls_.FocusAndDefault(kStartProfiling);
}

void MainWindowModel::SetMediaAvailable(bool available) { controls_.Enable(kStartProfiling, available); }

MainWindowEffects MainWindowModel::Press(int controlId) {
    // A control that controls_ does not report usable gives no effects.
    if (!controls_.Usable(controlId)) return {};
    // The program ends only from the main window itself: never while a
    // profiling window holds a run (Esc or a close reaching the hidden
    // main window).
    if (controlId == kCancel) return Profiling() ? MainWindowEffects{} : MainWindowEffects{MainWindowEffect::EndProgram};
    if (controlId == kMainHelp) return {MainWindowEffect::OpenHelp};
    return {};
}

MainWindowEffects MainWindowModel::WindowCommand(int commandId) {
    // Refused while profiling or for an id not in kAddedWindowCommands, so the default branch only
    // sees an added command other than the two named.
    if (!WindowCommandEnabled(commandId)) return {};
    switch (commandId) {
        case base::text::kGetScannerInfo:
            return {MainWindowEffect::ShowScannerInfo};
        case base::text::kScannerProbe:
            return {MainWindowEffect::RunScannerProbe};
        default:
            return {MainWindowEffect::ShowAbout};
    }
}

MainWindowEffects MainWindowModel::PressStartProfiling(bool hasReferenceFile, base::Operator& op,
                                                       const std::string& referenceFolder) {
    // An earlier profiling window is replaced, but never in the middle of a
    // scan or a creation.
    if (gateRunning_ || (profiling_ && profiling_->Busy()) || !controls_.Usable(kStartProfiling)) return {};
    if (!hasReferenceFile) {
        op.ShowMessage(base::msg::kNoTargetType, referenceFolder);
        return {};
    }
    // Set before the gate runs, so a second press is ignored until WarmUpEnded clears it.
    gateRunning_ = true;
    return {MainWindowEffect::RunWarmUpGate};
}

MainWindowEffects MainWindowModel::WarmUpEnded(bool passed, const base::ScreenRect& mainWindow,
                                               const ProfilingSetup& setup) {
    // A gate result with no gate pending is ignored; the flag is cleared even when the gate
    // failed, so Start Profiling works again.
    if (!gateRunning_) return {};
    gateRunning_ = false;
    if (!passed) return {};
    MainWindowEffects effects;
    // An earlier session's windows are destroyed first, so the effects run destroy, create, park,
    // preview in that order.
    if (profiling_) effects = {MainWindowEffect::DestroyInstructionWindow, MainWindowEffect::DestroyProfilingWindow};
    profiling_.emplace(setup);
    savedRect_ = mainWindow;
    effects.push_back(MainWindowEffect::CreateProfilingWindow);
    effects.push_back(MainWindowEffect::ParkMainWindow);
    effects.push_back(MainWindowEffect::StartFirstPreview);
    return effects;
}

MainWindowEffects MainWindowModel::EndProfiling() {
    if (!profiling_) return {};
    MainWindowEffects effects;
    // The instruction window is destroyed only if the session opened one; the session is dropped
    // last so InstructionWindowOpen can still be asked.
    if (profiling_->InstructionWindowOpen()) effects.push_back(MainWindowEffect::DestroyInstructionWindow);
    effects.push_back(MainWindowEffect::DestroyProfilingWindow);
    effects.push_back(MainWindowEffect::RestoreMainWindow);
    profiling_.reset();
    return effects;
}

bool MainWindowModel::WindowMenuItemEnabled(int position) const {
    using namespace window_menu;
    // Size and Maximise are always greyed; Restore, Move, Minimise and Close only during
    // profiling; every other position stays enabled.
    if (position == kSize || position == kMaximise) return false;
    if (position == kRestore || position == kMove || position == kMinimise || position == kClose) return !Profiling();
    return true;
}

bool MainWindowModel::WindowCommandEnabled(int commandId) const {
    const bool added = std::find(kAddedWindowCommands.begin(), kAddedWindowCommands.end(), commandId) !=
                       kAddedWindowCommands.end();
    return added && !Profiling();
}

}  // namespace tqx::workflow
