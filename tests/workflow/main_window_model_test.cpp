// Start Profiling from the main window to the end of the profiling window,
// and the window-menu items that are grayed meanwhile.
#include "workflow/main_window_model.h"

#include <gtest/gtest.h>

#include "recording_operator.h"
#include "base/string_table.h"

namespace tqx::workflow {
namespace {

using namespace control;

// MainWindowModel does not act itself; it returns lists of effects for the window code to carry
// out. Start Profiling runs the warm-up gate, a passed gate creates the profiling window and parks
// the main window, and EndProfiling tears down whatever exists and restores the main window. The
// grayed window-menu items and the controls are read from the same model. kMain is the main
// window's rectangle, which parking records.
const base::ScreenRect kMain{100, 80, 600, 400};
const ProfilingSetup kSetup{base::ViewRect{0, 0, 576, 368}};

// The gate passed and the effects carried out as the main window carries
// them: the profiling window opens and runs its first preview.
MainWindowEffects OpenProfiling(MainWindowModel& m) {
    // The model only lists StartFirstPreview. The helper makes that call on the new profiling
    // window, as the main window would, and expects it to ask for a preview run.
    MainWindowEffects effects = m.WarmUpEnded(true, kMain, kSetup);
    for (MainWindowEffect effect : effects) {
        if (effect == MainWindowEffect::StartFirstPreview) {
            EXPECT_EQ(m.ProfilingWindow()->StartFirstPreview(), ProfilingEffects{ProfilingEffect::RunPreview});
        }
    }
    return effects;
}

TEST(MainWindow, NoReferenceFileShowsMessage2020AndOpensNothing) {
    MainWindowModel m;
    testing::RecordingOperator op;
    // Without a reference file nothing is asked of the front end; only the message is recorded.
    EXPECT_TRUE(m.PressStartProfiling(false, op).empty());
    EXPECT_EQ(op.MessageIds(), std::vector<int>{base::msg::kNoTargetType});
    EXPECT_FALSE(m.Profiling());
}

TEST(MainWindow, ACancelledWarmUpOpensNothingAndAPassedOneParksTheMainWindow) {
    MainWindowModel m;
    testing::RecordingOperator op;
    EXPECT_EQ(m.PressStartProfiling(true, op), MainWindowEffects{MainWindowEffect::RunWarmUpGate});
    // A cancelled gate returns no effects and leaves profiling off, so a later press starts over
    // at the gate.
    EXPECT_TRUE(m.WarmUpEnded(false, kMain, kSetup).empty());
    EXPECT_FALSE(m.Profiling());

    m.PressStartProfiling(true, op);
    EXPECT_EQ(OpenProfiling(m), (MainWindowEffects{MainWindowEffect::CreateProfilingWindow,
                                                   MainWindowEffect::ParkMainWindow,
                                                   MainWindowEffect::StartFirstPreview}));
    ASSERT_TRUE(m.Profiling());
    // Parking records the rectangle passed with the passed gate.
    EXPECT_EQ(m.SavedRect(), kMain);
    EXPECT_TRUE(m.ProfilingWindow()->Busy());  // the first preview runs
    EXPECT_TRUE(op.messages.empty());
}

TEST(MainWindow, WindowMenuIsGrayedExactlyWhileProfiling) {
    MainWindowModel m;
    testing::RecordingOperator op;
    using namespace window_menu;
    // Size and Maximise are grayed whether or not profiling runs; the other four items and the
    // added commands follow the profiling state.
    EXPECT_FALSE(m.WindowMenuItemEnabled(kSize));
    EXPECT_FALSE(m.WindowMenuItemEnabled(kMaximise));
    for (int p : {kRestore, kMove, kMinimise, kClose}) EXPECT_TRUE(m.WindowMenuItemEnabled(p));
    for (int c : kAddedWindowCommands) EXPECT_TRUE(m.WindowCommandEnabled(c));

    m.PressStartProfiling(true, op);
    OpenProfiling(m);
    for (int p : {kRestore, kMove, kMinimise, kClose}) EXPECT_FALSE(m.WindowMenuItemEnabled(p));
    for (int c : kAddedWindowCommands) EXPECT_FALSE(m.WindowCommandEnabled(c));
    EXPECT_TRUE(m.WindowCommand(base::text::kScannerProbe).empty());
    // Close (Esc and the close box press it too) never ends the program
    // while a profiling window holds the run.
    EXPECT_TRUE(m.Press(kCancel).empty());

    m.EndProfiling();
    EXPECT_EQ(m.Press(kCancel), MainWindowEffects{MainWindowEffect::EndProgram});
    for (int p : {kRestore, kMove, kMinimise, kClose}) EXPECT_TRUE(m.WindowMenuItemEnabled(p));
    for (int c : kAddedWindowCommands) EXPECT_TRUE(m.WindowCommandEnabled(c));
    EXPECT_EQ(m.WindowCommand(base::text::kScannerProbe), MainWindowEffects{MainWindowEffect::RunScannerProbe});
}

TEST(MainWindow, AFailedFirstPreviewRestoresTheMainWindowWithoutAnInstructionWindow) {
    MainWindowModel m;
    testing::RecordingOperator op;
    m.PressStartProfiling(true, op);
    OpenProfiling(m);
    // A default PreviewOutcome counts as failed and asks for EndProfiling. No instruction window
    // was made, so only the profiling window is destroyed, and a second EndProfiling finds nothing
    // left to do.
    EXPECT_EQ(m.ProfilingWindow()->PreviewFinished(PreviewOutcome{}), ProfilingEffects{ProfilingEffect::EndProfiling});
    EXPECT_EQ(m.EndProfiling(),
              (MainWindowEffects{MainWindowEffect::DestroyProfilingWindow, MainWindowEffect::RestoreMainWindow}));
    EXPECT_FALSE(m.Profiling());
    EXPECT_TRUE(m.EndProfiling().empty());
}

TEST(MainWindow, CloseAfterTheFirstPreviewDestroysBothWindows) {
    MainWindowModel m;
    testing::RecordingOperator op;
    m.PressStartProfiling(true, op);
    OpenProfiling(m);
    m.ProfilingWindow()->PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{1, 1, 200, 200}});
    EXPECT_EQ(m.ProfilingWindow()->Press(kCancel), ProfilingEffects{ProfilingEffect::EndProfiling});
    // Once a preview has succeeded an instruction window exists, so it is destroyed before the
    // profiling window.
    EXPECT_EQ(m.EndProfiling(), (MainWindowEffects{MainWindowEffect::DestroyInstructionWindow,
                                                   MainWindowEffect::DestroyProfilingWindow,
                                                   MainWindowEffect::RestoreMainWindow}));
}

TEST(MainWindow, StartProfilingNeedsAMediaAndWaitsForARunningStep) {
    MainWindowModel m;
    testing::RecordingOperator op;
    m.SetMediaAvailable(false);
    EXPECT_FALSE(m.Controls()[kStartProfiling].enabled);
    EXPECT_TRUE(m.PressStartProfiling(true, op).empty());
    m.SetMediaAvailable(true);
    m.PressStartProfiling(true, op);
    OpenProfiling(m);
    // While the profiling window is busy, another Start Profiling press yields nothing.
    EXPECT_TRUE(m.PressStartProfiling(true, op).empty());  // the first preview still runs
    m.ProfilingWindow()->PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{1, 1, 200, 200}});
    // A profiling window left over is replaced.
    m.PressStartProfiling(true, op);
    MainWindowEffects again = OpenProfiling(m);
    // Starting again while a finished profiling window remains destroys its instruction window
    // first, and the new window has none open.
    EXPECT_EQ(again.front(), MainWindowEffect::DestroyInstructionWindow);
    EXPECT_FALSE(m.ProfilingWindow()->InstructionWindowOpen());
}

}  // namespace
}  // namespace tqx::workflow
