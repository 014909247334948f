// "Profiling Result": which profile was written where and whether it is new
// or replaced an earlier one; and, measured on the target's own patches,
// how close the profile comes to the reference (mean and largest CIEDE2000)
// with the picture of the patches coloured by their differences.
#pragma once

#include <QDialog>
#include <filesystem>
#include <optional>

#include "accuracy/target_accuracy.h"

namespace tqx::ui {

class CResult : public QDialog {
    Q_OBJECT
public:
    CResult(QWidget* owner, const std::filesystem::path& profile, bool isNew,
            const std::optional<TargetAccuracy>& accuracy);
};

// "0.84" and "3.21": the figures the window shows.
QString DifferenceText(double difference);

}  // namespace tqx::ui
