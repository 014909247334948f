// What the main window does once its menus are filled, before the operator
// sees it: it ends at once when the scanner offers no media, and for the
// calibration model whose complete calibration is due it shows the prompts
// (the adapter first when it is missing) and then runs the calibration;
// otherwise the calibration worker's timer stops and its window hides.
#pragma once

#include <vector>

namespace tqx::workflow {

// The modes of the calibration prompt.
inline constexpr int kPromptPrepare = 1;
inline constexpr int kPromptConnectAdapter = 2;
inline constexpr int kPromptFinished = 3;

struct CalibrationState {
    bool calibrationModel = false;  // the selected scanner is the calibration model
    bool due = false;               // command 114 answered that a calibration is due
    bool adapterPresent = true;
};

struct OpeningPlan {
    bool endAtOnce = false;       // the Media menu is empty (message 2018 is already shown)
    std::vector<int> prompts;     // calibration prompts to show, in order
    bool runCalibration = false;  // then post message 1523
    bool stopWorker = false;      // stop the worker's progress timer and hide its window
};

OpeningPlan PlanMainWindowOpening(bool mediaMenuEmpty, const CalibrationState& calibration);

}  // namespace tqx::workflow
