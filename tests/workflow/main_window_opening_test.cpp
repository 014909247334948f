// The main window's first moves: no media ends it, a due calibration
// prompts and runs, otherwise the calibration worker rests.
#include "workflow/main_window_opening.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

TEST(MainWindowOpening, NoMediaEndsTheWindowBeforeAnyCalibration) {
    OpeningPlan plan = PlanMainWindowOpening(true, CalibrationState{true, true, false});
    EXPECT_TRUE(plan.endAtOnce);
    EXPECT_TRUE(plan.prompts.empty());
    EXPECT_FALSE(plan.runCalibration);
}

TEST(MainWindowOpening, ADueCalibrationAsksForTheAdapterOnlyWhenItIsMissing) {
    EXPECT_EQ(PlanMainWindowOpening(false, CalibrationState{true, true, true}).prompts,
              std::vector<int>{kPromptPrepare});
    OpeningPlan missing = PlanMainWindowOpening(false, CalibrationState{true, true, false});
    EXPECT_EQ(missing.prompts, (std::vector<int>{kPromptConnectAdapter, kPromptPrepare}));
    EXPECT_TRUE(missing.runCalibration);
    EXPECT_FALSE(missing.stopWorker);
}

TEST(MainWindowOpening, TheWorkerRestsWhenNoCalibrationIsDueAndOtherScannersHaveNone) {
    OpeningPlan notDue = PlanMainWindowOpening(false, CalibrationState{true, false, true});
    EXPECT_TRUE(notDue.stopWorker);
    EXPECT_FALSE(notDue.runCalibration);
    OpeningPlan other = PlanMainWindowOpening(false, CalibrationState{false, true, true});
    EXPECT_FALSE(other.stopWorker);
    EXPECT_FALSE(other.runCalibration);
    EXPECT_TRUE(other.prompts.empty());
}

}  // namespace
}  // namespace tqx::workflow
