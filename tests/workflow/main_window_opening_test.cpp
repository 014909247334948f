// The main window's first moves: no media ends it, a due calibration
// prompts and runs, otherwise the calibration worker rests.
#include "workflow/main_window_opening.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

TEST(MainWindowOpening, ADueCalibrationAsksForTheAdapterOnlyWhenItIsMissing) {
    EXPECT_EQ(PlanMainWindowOpening(false, CalibrationState{true, true, true}).prompts,
              std::vector<int>{kPromptPrepare});
    OpeningPlan missing = PlanMainWindowOpening(false, CalibrationState{true, true, false});
    EXPECT_EQ(missing.prompts, (std::vector<int>{kPromptConnectAdapter, kPromptPrepare}));
    EXPECT_TRUE(missing.runCalibration);
    EXPECT_FALSE(missing.stopWorker);
}

TEST(MainWindowOpening, NoMediaEndsAtOnceAndWithoutADueCalibrationTheWorkerRests) {
    OpeningPlan noMedia = PlanMainWindowOpening(true, CalibrationState{true, true, false});
    EXPECT_TRUE(noMedia.endAtOnce);
    EXPECT_FALSE(noMedia.runCalibration);
    EXPECT_TRUE(PlanMainWindowOpening(false, CalibrationState{true, false, true}).stopWorker);
    OpeningPlan other = PlanMainWindowOpening(false, CalibrationState{false, true, true});
    EXPECT_FALSE(other.stopWorker || other.runCalibration);
}

}  // namespace
}  // namespace tqx::workflow
