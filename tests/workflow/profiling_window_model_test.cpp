// The profiling window's state table, rule by rule: what is shown, enabled,
// focused and default in each phase, and what every command asks of the
// front end.
#include "workflow/profiling_window_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/string_table.h"

namespace tqx::workflow {
namespace {

using namespace control;

// ProfilingWindowModel keeps the profiling window's phase, control states, alignment and frame,
// and answers each press, click and report with a list of effects for the front end to carry out.
// Phase 1 is for previews and framing. Starting a scan or opening a scan file moves to phase 2,
// where the three marks are placed and the profile is created; Goto Step 1 or a failed scan leads
// back. Preview and Scan first ask for the warm-up gate, WarmUpEnded starts the step, and its
// Finished report ends it; meanwhile only Close is taken. kView is the 576 x 368 image area.
constexpr base::ViewRect kView{0, 0, 576, 368};

// True when the effect appears anywhere in the list, for checks that ignore order and other
// effects.
bool Has(const ProfilingEffects& effects, ProfilingEffect e) { return std::find(effects.begin(), effects.end(), e) != effects.end(); }

// Each test gets a new model with the plain setup, so no state carries over between tests.
class ProfilingWindow : public ::testing::Test {
protected:
    ProfilingWindowModel w{ProfilingSetup{kView, false, false}};

    const ControlState& C(int id) const { return w.Controls()[id]; }
    // A control counts as usable only when it is both visible and enabled.
    bool Enabled(int id) const { return C(id).visible && C(id).enabled; }

    // Brings the window into phase 1 with its instruction window: the first preview succeeds, 500
    // pixels wide, and carries a frame rectangle.
    void Open() {
        w.StartFirstPreview();
        w.PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{100, 80, 400, 300}});
    }
    // Passes the warm-up gate so the scan runs, then reports a 3000 x 2000 scan, or a failed one
    // when ok is false.
    void Scan(bool ok = true) {
        w.Press(kScanOrPrevious);
        w.WarmUpEnded(true);
        w.ScanFinished(ok, 3000, 2000);
    }
    // A click 100 pixels inside the current corner's picture.
    ProfilingEffects Click() {
        const base::ViewRect p = w.Alignment().Picture();
        // Picture is the image's place in the view, so the click lands on the image whatever its
        // size.
        return w.ImagePress(base::ViewPoint{p.left + 100, p.top + 100});
    }
    void ExpectFocusAndDefault(int id) const {
        EXPECT_EQ(w.Controls().Focus(), id);
        EXPECT_EQ(w.Controls().DefaultButton(), id);
    }
};

TEST_F(ProfilingWindow, OpensInPhaseOneWithOnlyPreviewScanCloseAndHelp) {
    EXPECT_EQ(w.Phase(), 1);
    // FollowImage starts true: the instruction window is repositioned with the image until the
    // operator moves it.
    EXPECT_TRUE(w.FollowImage());
    for (int id : {kPreviewOrCreate, kScanOrPrevious, kCancel, kProfilingHelp}) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {kNextMark, kGotoStep1, kShowPatches, kCreateCaption, kPreviousCaption, kProgressBar})
        EXPECT_FALSE(C(id).visible) << id;
    EXPECT_EQ(C(kPreviewOrCreate).captionId, base::ui::kPreview);
    EXPECT_STREQ(base::StringText(C(kScanOrPrevious).captionId), "Scan");
    // The instruction window appears only after the first preview finishes.
    EXPECT_FALSE(w.InstructionWindowOpen());
}

TEST_F(ProfilingWindow, FirstPreviewOpensTheInstructionWindowAtStepOneOrEndsProfiling) {
    ProfilingEffects run = w.StartFirstPreview();
    EXPECT_EQ(run, ProfilingEffects{ProfilingEffect::RunPreview});
    // The model is busy from the preview request until PreviewFinished.
    EXPECT_TRUE(w.Busy());
    ProfilingEffects done = w.PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{10, 10, 200, 150}});
    EXPECT_TRUE(Has(done, ProfilingEffect::CreateInstructionWindow));
    EXPECT_TRUE(Has(done, ProfilingEffect::PlaceInstructionWindow));
    EXPECT_EQ(w.InstructionStepNumber(), 1);
    EXPECT_EQ(w.InstructionTexts()->captionId, 4001);
    EXPECT_TRUE(w.Frame().HasFrame());
    EXPECT_TRUE(w.Frame().Animating());

    ProfilingWindowModel failed{ProfilingSetup{kView}};
    failed.StartFirstPreview();
    // When the first preview fails, profiling ends without an instruction window.
    EXPECT_EQ(failed.PreviewFinished(PreviewOutcome{}), ProfilingEffects{ProfilingEffect::EndProfiling});
    EXPECT_FALSE(failed.InstructionWindowOpen());
}

TEST_F(ProfilingWindow, PreviewAndScanRunTheWarmUpGateFirstAndACancelDoesNothing) {
    Open();
    EXPECT_EQ(w.Press(kPreviewOrCreate), ProfilingEffects{ProfilingEffect::RunWarmUpGate});
    // A cancelled gate starts nothing and keeps the old frame.
    EXPECT_TRUE(w.WarmUpEnded(false).empty());
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(w.Frame().HasFrame());

    w.Press(kPreviewOrCreate);
    EXPECT_EQ(w.WarmUpEnded(true), ProfilingEffects{ProfilingEffect::RunPreview});
    EXPECT_FALSE(w.Frame().HasFrame());  // the preview starts by clearing the frame

    w.PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{125, 90, 375, 270}});
    w.Press(kScanOrPrevious);
    EXPECT_TRUE(w.WarmUpEnded(false).empty());
    // A cancelled Scan gate leaves the window in phase 1.
    EXPECT_EQ(w.Phase(), 1);
}

TEST_F(ProfilingWindow, ScanEntersPhaseTwoAndCentresAFollowingInstructionWindow) {
    Open();
    w.Press(kScanOrPrevious);
    ProfilingEffects start = w.WarmUpEnded(true);
    // Phase 2 starts as soon as the scan is asked for, before ScanFinished. The instruction
    // window's place is noted and, while it follows the image, it is centred over it.
    EXPECT_EQ(start, (ProfilingEffects{ProfilingEffect::NoteInstructionPlace, ProfilingEffect::CentreInstructionOverImage, ProfilingEffect::RunScan}));
    EXPECT_EQ(w.Phase(), 2);
    // The frame stops animating in phase 2.
    EXPECT_FALSE(w.Frame().Animating());

    ProfilingWindowModel moved{ProfilingSetup{kView}};
    moved.StartFirstPreview();
    moved.PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{10, 10, 200, 150}});
    moved.InstructionMovedByOperator();
    moved.Press(kScanOrPrevious);
    // After the operator moves the instruction window, its place is only noted and it is not
    // centred.
    EXPECT_EQ(moved.WarmUpEnded(true), (ProfilingEffects{ProfilingEffect::NoteInstructionPlace, ProfilingEffect::RunScan}));
}

TEST_F(ProfilingWindow, AScanFileGoesOnAsAScanWithoutTheWarmUpGateAndOnlyInPhaseOne) {
    Open();
    EXPECT_EQ(w.Press(kOpenScan), ProfilingEffects{ProfilingEffect::ChooseScanFile});
    EXPECT_TRUE(w.Busy());
    // Declining the file dialog clears busy and changes nothing else.
    EXPECT_TRUE(w.ScanFileChosen(false).empty());
    EXPECT_FALSE(w.Busy());
    EXPECT_EQ(w.Phase(), 1);

    w.Press(kOpenScan);
    EXPECT_EQ(w.ScanFileChosen(true),
              (ProfilingEffects{ProfilingEffect::NoteInstructionPlace, ProfilingEffect::CentreInstructionOverImage, ProfilingEffect::RunOpenScan}));
    EXPECT_TRUE(w.WarmUpEnded(true).empty());  // no gate is waited for
    w.ScanFinished(true, 3000, 2000);
    EXPECT_EQ(w.InstructionStepNumber(), 2);
    // In phase 2 the scan file button is hidden and its press ignored, until Goto Step 1 brings it
    // back.
    EXPECT_FALSE(C(kOpenScan).visible);
    EXPECT_TRUE(w.Press(kOpenScan).empty());
    w.Press(kGotoStep1);
    EXPECT_TRUE(Enabled(kOpenScan));

    w.Press(kOpenScan);
    w.ScanFileChosen(true);
    w.ScanFinished(false, 0, 0);  // an unreadable file: back to phase 1
    EXPECT_EQ(w.Phase(), 1);
    EXPECT_TRUE(Enabled(kOpenScan));
}

TEST_F(ProfilingWindow, FoundMarksArePlacedForTheOperatorToCheckAndClickAgain) {
    const engine::RegistrationMarks found{{40, 30}, {2950, 40}, {2940, 1700}};
    EXPECT_TRUE(w.MarksProposed(found).empty());  // no scan yet
    Open();
    Scan();
    // Proposed marks fill all three slots at once but leave mark 1 current, with its bracket on
    // UL, so the operator checks each one.
    EXPECT_EQ(w.MarksProposed(found), ProfilingEffects{ProfilingEffect::RepaintImage});
    EXPECT_EQ(w.Alignment().MarksPlaced(), 3);
    EXPECT_EQ(w.Alignment().CurrentMark(), 1);
    EXPECT_EQ(w.Alignment().Marks().BR, found.BR);
    ASSERT_TRUE(w.Alignment().Bracket());
    EXPECT_EQ(w.Alignment().Bracket()->points[1], w.Alignment().ImageToView(found.UL));
    // With all three placed, Create, patches and Next are usable; Previous is not, since mark 1 is
    // current.
    for (int id : {kPreviewOrCreate, kShowPatches, kNextMark}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kScanOrPrevious));
    ExpectFocusAndDefault(kPreviewOrCreate);
    EXPECT_EQ(w.InstructionTexts()->textId, base::ui::kMarksProposedText);
    EXPECT_TRUE(w.MarksProposed(found).empty());  // only once, before any click

    w.Press(kNextMark);  // checking the second: its own step's text
    EXPECT_EQ(w.Alignment().CurrentMark(), 2);
    EXPECT_EQ(w.InstructionTexts()->textId, 4053);
    Click();  // placed again where the operator clicks
    // A click replaces the proposed mark, and Create stays usable because all three marks remain
    // placed.
    EXPECT_NE(w.Alignment().Marks().UR, found.UR);
    EXPECT_TRUE(Enabled(kPreviewOrCreate));
}

TEST_F(ProfilingWindow, FailedScanReturnsToPhaseOneWithTheFrameMarchingAgain) {
    Open();
    Scan(false);
    EXPECT_EQ(w.Phase(), 1);
    // A failed scan restores phase 1 as it was: marching frame, Preview caption, no Goto Step 1.
    EXPECT_TRUE(w.Frame().Animating());
    EXPECT_EQ(C(kPreviewOrCreate).captionId, base::ui::kPreview);
    EXPECT_FALSE(C(kGotoStep1).visible);
    EXPECT_FALSE(w.Busy());
}

TEST_F(ProfilingWindow, AfterTheScanOnlyGotoStep1IsUsableAndHasTheFocus) {
    Open();
    Scan();
    // In phase 2 the two main buttons change meaning: Preview becomes Create Profile and Scan
    // becomes Previous Mark.
    EXPECT_EQ(C(kPreviewOrCreate).captionId, base::ui::kCreateProfile);
    EXPECT_EQ(C(kScanOrPrevious).captionId, base::ui::kPreviousMark);
    for (int id : {kNextMark, kShowPatches, kGotoStep1, kPreviewOrCreate, kScanOrPrevious})
        EXPECT_TRUE(C(id).visible) << id;
    for (int id : {kShowPatches, kPreviewOrCreate, kScanOrPrevious, kNextMark}) EXPECT_FALSE(C(id).enabled) << id;
    EXPECT_TRUE(Enabled(kGotoStep1));
    ExpectFocusAndDefault(kGotoStep1);
    EXPECT_EQ(w.InstructionStepNumber(), 2);
    EXPECT_EQ(w.Alignment().CurrentMark(), 1);
    // The new scan starts with no marks placed and mark 1 current.
    EXPECT_EQ(w.Alignment().MarksPlaced(), 0);
    // Disabled buttons take no press.
    EXPECT_TRUE(w.Press(kPreviewOrCreate).empty());
    EXPECT_TRUE(w.Press(kNextMark).empty());
}

TEST_F(ProfilingWindow, PlacingTheThreeMarksWalksFocusAndStepsToCreateProfile) {
    Open();
    Scan();
    Click();
    EXPECT_TRUE(Enabled(kScanOrPrevious));
    // Next stays grayed while the mark after the current one is unplaced; here mark 2 has no
    // position yet.
    EXPECT_FALSE(Enabled(kNextMark));
    ExpectFocusAndDefault(kScanOrPrevious);
    // The step follows the current mark: with mark n current it is step n + 1, and it is step 5
    // once all three marks are placed.
    EXPECT_EQ(w.InstructionStepNumber(), 3);

    Click();
    EXPECT_FALSE(Enabled(kNextMark));
    ExpectFocusAndDefault(kScanOrPrevious);
    EXPECT_EQ(w.InstructionStepNumber(), 4);
    // Create needs all three marks.
    EXPECT_FALSE(Enabled(kPreviewOrCreate));

    Click();
    EXPECT_EQ(w.Alignment().CurrentMark(), 3);
    EXPECT_EQ(w.Alignment().MarksPlaced(), 3);
    EXPECT_TRUE(Enabled(kPreviewOrCreate));
    // The patch overlay switch also waits for the third mark.
    EXPECT_TRUE(Enabled(kShowPatches));
    ExpectFocusAndDefault(kPreviewOrCreate);
    EXPECT_EQ(w.InstructionStepNumber(), 5);
}

TEST_F(ProfilingWindow, PreviousIsDisabledAtMarkOneAndNextOnlyLeadsToPlacedMarks) {
    Open();
    Scan();
    Click();
    Click();  // marks 1 and 2 placed, mark 3 current
    w.Press(kScanOrPrevious);
    EXPECT_EQ(w.Alignment().CurrentMark(), 2);
    EXPECT_TRUE(Enabled(kNextMark));
    EXPECT_EQ(w.InstructionStepNumber(), 3);
    w.Press(kScanOrPrevious);
    EXPECT_EQ(w.Alignment().CurrentMark(), 1);
    // Mark 1 has no previous mark, so focus and default go to Next.
    EXPECT_FALSE(Enabled(kScanOrPrevious));
    ExpectFocusAndDefault(kNextMark);
    EXPECT_EQ(w.InstructionStepNumber(), 2);

    w.Press(kNextMark);  // to mark 2, which is placed: Next stays
    EXPECT_TRUE(Enabled(kNextMark));
    EXPECT_TRUE(Enabled(kScanOrPrevious));
    w.Press(kNextMark);  // to mark 3, not yet placed
    EXPECT_EQ(w.Alignment().CurrentMark(), 3);
    EXPECT_FALSE(Enabled(kNextMark));
    ExpectFocusAndDefault(kScanOrPrevious);
    EXPECT_EQ(w.InstructionStepNumber(), 4);
}

TEST_F(ProfilingWindow, NextStaysDisabledAfterMarkOneIsPlacedAgainWithMarkTwoMissing) {
    Open();
    Scan();
    Click();                      // mark 1, mark 2 current
    w.Press(kScanOrPrevious);     // back to 1: Next enabled
    ASSERT_TRUE(Enabled(kNextMark));
    Click();                      // mark 1 again, mark 2 current and not placed
    EXPECT_EQ(w.Alignment().CurrentMark(), 2);
    // Next is judged by the mark it would lead to, not by whether it was enabled before the click.
    EXPECT_FALSE(Enabled(kNextMark));
    ExpectFocusAndDefault(kScanOrPrevious);
}

TEST_F(ProfilingWindow, GotoStep1LeavesNoTraceOfTheMarksOrTheOverlay) {
    Open();
    Scan();
    Click();
    Click();
    Click();
    w.Press(kShowPatches);
    ASSERT_TRUE(C(kShowPatches).checked);
    w.ProgressBegun("Profiling...");
    // Goto Step 1 works even mid-progress: it discards the scan, places and activates the
    // instruction window, and clears the status line.
    ProfilingEffects back = w.Press(kGotoStep1);
    EXPECT_TRUE(Has(back, ProfilingEffect::DiscardScan));
    EXPECT_TRUE(Has(back, ProfilingEffect::PlaceInstructionWindow));
    EXPECT_TRUE(Has(back, ProfilingEffect::ActivateInstructionWindow));
    EXPECT_EQ(w.Phase(), 1);
    EXPECT_EQ(C(kPreviewOrCreate).captionId, base::ui::kPreview);
    EXPECT_EQ(C(kScanOrPrevious).captionId, base::ui::kScan);
    EXPECT_TRUE(Enabled(kPreviewOrCreate));
    EXPECT_TRUE(Enabled(kScanOrPrevious));
    for (int id : {kNextMark, kShowPatches, kGotoStep1}) EXPECT_FALSE(C(id).visible) << id;
    EXPECT_FALSE(C(kShowPatches).checked);
    ExpectFocusAndDefault(kScanOrPrevious);
    EXPECT_TRUE(w.StatusText().empty());
    EXPECT_EQ(w.InstructionStepNumber(), 1);
    // The frame stays for the next Scan until a new preview replaces it.
    EXPECT_TRUE(w.Frame().HasFrame());
    EXPECT_TRUE(w.Frame().Animating());
    EXPECT_FALSE(w.Alignment().HasScan());

    Scan();
    EXPECT_EQ(w.Alignment().CurrentMark(), 1);
    EXPECT_EQ(w.Alignment().MarksPlaced(), 0);
    // After a new scan the overlay switch comes back unchecked and the alignment's overlay is off.
    EXPECT_FALSE(C(kShowPatches).checked);
    EXPECT_FALSE(w.Alignment().ShowPatches());
}

TEST_F(ProfilingWindow, AMovedInstructionWindowIsNeverRepositionedAgain) {
    Open();
    w.InstructionMovedByOperator();
    Scan();
    ProfilingEffects back = w.Press(kGotoStep1);
    // Once moved by the operator, the instruction window is not placed again, even on the way back
    // to step 1.
    EXPECT_FALSE(Has(back, ProfilingEffect::PlaceInstructionWindow));
    EXPECT_FALSE(w.FollowImage());
}

TEST_F(ProfilingWindow, CreationEndsProfilingOnlyWhenTheProfileWasMade) {
    Open();
    Scan();
    Click();
    Click();
    Click();
    // Creation goes straight to its run, without the warm-up gate.
    EXPECT_EQ(w.Press(kPreviewOrCreate), ProfilingEffects{ProfilingEffect::RunCreateProfile});
    EXPECT_TRUE(w.CreationFinished(false).empty());
    // A failed creation stays in phase 2 with its marks, ready for another try.
    EXPECT_EQ(w.Phase(), 2);
    EXPECT_EQ(w.Alignment().MarksPlaced(), 3);
    ExpectFocusAndDefault(kPreviewOrCreate);
    w.Press(kPreviewOrCreate);
    EXPECT_EQ(w.CreationFinished(true), ProfilingEffects{ProfilingEffect::EndProfiling});
}

TEST_F(ProfilingWindow, NoPressOrClickIsTakenWhileAStepRunsAndACloseWaitsForItsEnd) {
    Open();
    w.Press(kScanOrPrevious);
    w.WarmUpEnded(true);
    EXPECT_TRUE(w.Press(kProfilingHelp).empty());
    EXPECT_TRUE(w.ImagePress(base::ViewPoint{200, 200}).empty());
    // Close during a step returns nothing but is remembered. The step's end report then carries
    // EndProfiling and clears the wait.
    EXPECT_TRUE(w.Press(kCancel).empty());
    EXPECT_TRUE(w.CloseWaiting());
    EXPECT_TRUE(Has(w.ScanFinished(true, 3000, 2000), ProfilingEffect::EndProfiling));
    EXPECT_FALSE(w.CloseWaiting());
    // Reports that answer nothing that runs are ignored.
    EXPECT_TRUE(w.ScanFinished(true, 10, 10).empty());
    EXPECT_TRUE(w.WarmUpEnded(true).empty());
}

TEST_F(ProfilingWindow, CloseAndHelpAreAlwaysThereOutsideALongStep) {
    // Close and Help act even before any preview.
    EXPECT_EQ(w.Press(kCancel), ProfilingEffects{ProfilingEffect::EndProfiling});
    EXPECT_EQ(w.Press(kProfilingHelp), ProfilingEffects{ProfilingEffect::OpenHelp});
    Open();
    Scan();
    // CloseRequested ends profiling in phase 2 as well.
    EXPECT_EQ(w.CloseRequested(), ProfilingEffects{ProfilingEffect::EndProfiling});
}

TEST_F(ProfilingWindow, StatusLineShowsTheStepWithItsPercentageAndTheBarHidesAtTheEnd) {
    w.ProgressBegun("Scanning...");
    EXPECT_TRUE(w.ProgressVisible());
    w.ProgressAdvanced(42);
    EXPECT_EQ(w.StatusText(), "Scanning... 42%");
    EXPECT_EQ(w.ProgressValue(), 42);
    w.ProgressAdvanced(140);
    // Percentages above 100 are held at 100.
    EXPECT_EQ(w.ProgressValue(), 100);
    w.ProgressEnded();
    w.StatusSet("Scan completed");  // the step's own word after its bar
    EXPECT_FALSE(w.ProgressVisible());
    EXPECT_EQ(w.StatusText(), "Scan completed");
}

TEST_F(ProfilingWindow, APercentageFollowsItsTitleAfterOneBlankOnly) {
    w.ProgressBegun("Previewing... ");
    w.ProgressAdvanced(7);
    // A title that ends in a blank gets no second blank before the number.
    EXPECT_EQ(w.StatusText(), "Previewing... 7%");
    w.ProgressBegun("Profiling...");
    w.ProgressAdvanced(1);
    EXPECT_EQ(w.StatusText(), "Profiling... 1%");
}

// Nothing looks usable that takes no press: while a step runs only Close
// (which cancels it) and the status line are not grayed, and what the rules
// enable comes back at its end.
TEST_F(ProfilingWindow, WhileAStepRunsEveryButtonButCloseIsGrayed) {
    Open();
    w.Press(kScanOrPrevious);
    w.WarmUpEnded(true);
    ASSERT_TRUE(w.Busy());
    for (int id : {kPreviewOrCreate, kScanOrPrevious, kOpenScan, kProfilingHelp, kGotoStep1, kNextMark})
        EXPECT_FALSE(C(id).enabled) << id;
    EXPECT_TRUE(Enabled(kCancel));
    // The status line stays enabled while everything but Close is grayed.
    EXPECT_TRUE(Enabled(kStatusText));
    w.ScanFinished(true, 3000, 2000);
    EXPECT_TRUE(Enabled(kGotoStep1));
    EXPECT_TRUE(Enabled(kProfilingHelp));
    EXPECT_FALSE(C(kNextMark).enabled);  // the rules' own state after the scan

    ProfilingWindowModel creating{ProfilingSetup{kView}};
    creating.StartFirstPreview();
    // Preview is grayed during the first preview and enabled again when it ends.
    EXPECT_FALSE(creating.Controls()[kPreviewOrCreate].enabled);
    creating.PreviewFinished(PreviewOutcome{true, 500, 360, base::ViewRect{10, 10, 200, 150}});
    EXPECT_TRUE(creating.Controls()[kPreviewOrCreate].enabled);
}

// A step that fails or is cancelled (Esc) leaves no "Scanning... 92%"
// behind: the status line reads as it did before the step.
TEST_F(ProfilingWindow, AFailedOrCancelledStepLeavesTheStatusLineAsItWas) {
    Open();
    w.StatusSet("Preview completed");
    w.Press(kScanOrPrevious);
    w.WarmUpEnded(true);
    w.ProgressBegun("Scanning...");
    w.ProgressAdvanced(92);
    w.ProgressEnded();
    w.ScanFinished(false, 0, 0);
    // The failed scan puts back the status text set before the step, even though ProgressEnded ran
    // first.
    EXPECT_EQ(w.StatusText(), "Preview completed");

    w.Press(kPreviewOrCreate);
    w.WarmUpEnded(true);
    w.ProgressBegun("Previewing... ");
    w.PreviewFinished(PreviewOutcome{});
    // A failed preview restores it as well, without a ProgressEnded call.
    EXPECT_EQ(w.StatusText(), "Preview completed");

    Scan();
    Click();
    Click();
    Click();
    w.StatusSet("");
    w.Press(kPreviewOrCreate);
    w.ProgressBegun("Profiling...");
    w.ProgressAdvanced(1);
    w.CreationFinished(false);
    // An empty status line before creation is restored as empty.
    EXPECT_EQ(w.StatusText(), "");
}

// Without a scanner the window opens at step 1 with its instruction window
// at once, Preview and Scan grayed for good and the scan file the way on.
TEST_F(ProfilingWindow, WithoutAScannerOnlyTheScanFileLeadsOn) {
    ProfilingSetup setup{kView};
    setup.scannerInUse = false;
    ProfilingWindowModel file{setup};
    EXPECT_FALSE(file.Controls()[kPreviewOrCreate].enabled);
    EXPECT_FALSE(file.Controls()[kScanOrPrevious].enabled);
    EXPECT_TRUE(file.Controls().Usable(kOpenScan));
    EXPECT_EQ(file.Controls().Focus(), kOpenScan);
    // Without a scanner, StartFirstPreview opens the instruction window at once and runs no
    // preview, so the model never turns busy.
    EXPECT_EQ(file.StartFirstPreview(),
              (ProfilingEffects{ProfilingEffect::CreateInstructionWindow, ProfilingEffect::PlaceInstructionWindow}));
    EXPECT_FALSE(file.Busy());
    EXPECT_EQ(file.InstructionStepNumber(), 1);
    EXPECT_EQ(file.InstructionTexts()->captionId, 4001);
    EXPECT_EQ(file.InstructionTexts()->textId, base::ui::kOpenScanStepText);
    // Preview and Scan presses are ignored, not only grayed.
    EXPECT_TRUE(file.Press(kPreviewOrCreate).empty());
    EXPECT_TRUE(file.Press(kScanOrPrevious).empty());

    file.Press(kOpenScan);
    file.ScanFileChosen(true);
    file.ScanFinished(true, 3000, 2000);
    EXPECT_EQ(file.InstructionTexts()->textId, 4052);
    file.Press(kGotoStep1);
    EXPECT_FALSE(file.Controls()[kPreviewOrCreate].enabled);
    EXPECT_FALSE(file.Controls()[kScanOrPrevious].enabled);
    // Goto Step 1 keeps Preview and Scan grayed and puts focus back on the scan file button.
    EXPECT_EQ(file.Controls().Focus(), kOpenScan);
}

TEST_F(ProfilingWindow, ClicksDrawTheFrameInPhaseOneAndPlaceMarksInPhaseTwo) {
    Open();
    EXPECT_EQ(w.ImageCursor(base::ViewPoint{450, 200}), CursorKind::Draw);
    // The draw cursor shows only over the preview, which is 500 pixels wide here, so x 550 gets
    // the arrow.
    EXPECT_EQ(w.ImageCursor(base::ViewPoint{550, 200}), CursorKind::Arrow);  // beside the 500-pixel preview
    w.ImagePress(base::ViewPoint{20, 20});
    w.ImageDrag(base::ViewPoint{300, 250});
    EXPECT_TRUE(Has(w.ImageRelease(base::ViewPoint{320, 260}), ProfilingEffect::RepaintImage));
    // The frame's right edge comes from the release point, not from the last drag point.
    EXPECT_EQ(w.Frame().Frame().right, 320);
    // AnimationTick returns true while the phase-1 frame marches, and false once the scan has
    // moved the window to phase 2.
    EXPECT_TRUE(w.AnimationTick());

    Scan();
    EXPECT_FALSE(w.AnimationTick());
    EXPECT_EQ(w.ImageCursor(base::ViewPoint{100, 50}), CursorKind::MarkUpperLeft);
    w.ImagePress(base::ViewPoint{100, 50});
    EXPECT_EQ(w.Alignment().Marks().UL, (base::PixelPoint{100, 50}));
    // The cursor names the current mark, so it turns to the upper-right mark once UL is placed.
    EXPECT_EQ(w.ImageCursor(base::ViewPoint{100, 50}), CursorKind::MarkUpperRight);
}

}  // namespace
}  // namespace tqx::workflow
