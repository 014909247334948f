/*
 * Decides what opening the main window does: end at once with an empty media menu, nothing for a
 * model without calibration, stop the worker when calibration is not due, or else prompt and
 * calibrate, asking for the adapter only when it is absent.
 */
#include "workflow/main_window_opening.h"

namespace tqx::workflow {

OpeningPlan PlanMainWindowOpening(bool mediaMenuEmpty, const CalibrationState& calibration) {
    OpeningPlan plan;
    if (mediaMenuEmpty) {
        plan.endAtOnce = true;
        return plan;
    }
    if (!calibration.calibrationModel) return plan;
    if (!calibration.due) {
        plan.stopWorker = true;
        return plan;
    }
    if (!calibration.adapterPresent) plan.prompts.push_back(kPromptConnectAdapter);
    plan.prompts.push_back(kPromptPrepare);
    plan.runCalibration = true;
    return plan;
}

}  // namespace tqx::workflow
