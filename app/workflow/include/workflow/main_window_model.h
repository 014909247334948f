// The main window as plain state, beside the content of its Model, Media and
// Type menus (which the session provides): Start Profiling with its refusal
// when the target has no reference file and its warm-up gate, the profiling
// window it opens and owns, the main window hidden and its window-menu
// items grayed while profiling (Close refused), and the way back.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/string_table.h"
#include "workflow/control_ids.h"
#include "workflow/control_set.h"
#include "workflow/profiling_window_model.h"
#include "base/geometry.h"

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::workflow {

// What the main window must do after an event of its model, besides copying
// the model's state onto its widgets. The window handles every one in a
// switch of its own, so an effect added here without a handler does not
// compile; the profiling window it opens has effects of its own.
enum class MainWindowEffect {
    RunWarmUpGate,  // DecideWarmUp and the warm-up dialog -> WarmUpEnded
    OpenHelp,
    EndProgram,     // Close

    // The window-menu commands.
    ShowScannerInfo,  // the scanner manager's own information window, else the program's
    RunScannerProbe,  // its probe window, then the session searches for scanners again
                      // (and, for a manager without a window, the program's shows what it found)
    ShowAbout,        // the about box, modal over the main window

    // The profiling window it owns.
    CreateProfilingWindow,  // centred over the main window
    StartFirstPreview,      // ProfilingWindowModel::StartFirstPreview, carried by the profiling window
    ParkMainWindow,         // hidden, its rectangle kept
    DestroyInstructionWindow,
    DestroyProfilingWindow,
    RestoreMainWindow,      // back to MainWindowModel::SavedRect()
};

using MainWindowEffects = std::vector<MainWindowEffect>;

// Positions in the standard window menu.
namespace window_menu {
inline constexpr int kRestore = 0;
inline constexpr int kMove = 1;
inline constexpr int kSize = 2;
inline constexpr int kMinimise = 3;
inline constexpr int kMaximise = 4;
inline constexpr int kClose = 6;
}  // namespace window_menu

// The commands the main window adds to its window menu, in menu order
// after a separator (3001, 3002, a separator, 3003); each command id is
// also the string id of its text.
inline constexpr std::array<int, 3> kAddedWindowCommands = {base::text::kGetScannerInfo, base::text::kScannerProbe,
                                                            base::text::kAbout};

class MainWindowModel {
public:
    MainWindowModel();

    const ControlSet& Controls() const { return controls_; }
    // Start Profiling needs a media: the session's Media menu is empty for
    // a scanner that offers neither.
    void SetMediaAvailable(bool available);

    // Close and Help; Start Profiling has its own entry below.
    MainWindowEffects Press(int controlId);
    // A command of the window menu (3001-3003), taken only while enabled.
    MainWindowEffects WindowCommand(int commandId);

    // Start Profiling: message 2020 when the chosen target has no reference
    // file (naming referenceFolder, where the operator may add files), else
    // the warm-up gate runs first.
    MainWindowEffects PressStartProfiling(bool hasReferenceFile, base::Operator& op,
                                          const std::string& referenceFolder = {});
    // The gate's end. Passed: any earlier profiling windows go, the new
    // profiling window opens centred over the main window, the main window
    // is hidden (its rectangle saved) and the first preview starts.
    MainWindowEffects WarmUpEnded(bool passed, const base::ScreenRect& mainWindow, const ProfilingSetup& setup);

    bool Profiling() const { return profiling_.has_value(); }
    ProfilingWindowModel* ProfilingWindow() { return profiling_ ? &*profiling_ : nullptr; }
    const base::ScreenRect& SavedRect() const { return savedRect_; }

    // The profiling window ends (Close, Esc in the instruction window, a
    // failed first preview, a created profile): both windows go and the main
    // window returns to its saved rectangle with its menu items enabled.
    MainWindowEffects EndProfiling();

    // Size and maximise stay grayed; restore, move, minimise and close are
    // grayed while the profiling window exists, as are the added commands.
    bool WindowMenuItemEnabled(int position) const;
    bool WindowCommandEnabled(int commandId) const;

private:
    ControlSet controls_;
    bool gateRunning_ = false;
    std::optional<ProfilingWindowModel> profiling_;
    base::ScreenRect savedRect_;
};

}  // namespace tqx::workflow
