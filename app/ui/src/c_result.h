// "Profiling Result": which profile was written where and whether it is new
// or replaced an earlier one; and, measured on the target's own patches,
// how close the profile comes to the reference (mean and largest CIEDE2000)
// with the picture of the patches coloured by their differences; and the
// run's exports: the measurement file and the quality report.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "report/run_record.h"
#include "workflow/result_exports.h"

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::ui {

struct DesktopServices;

class CResult : public QDialog {
    Q_OBJECT
public:
    // run: the patches and the accuracy read after creation; nullptr when
    // the patches could not be read (the exports are then not offered).
    CResult(QWidget* owner, const std::filesystem::path& profile, bool isNew,
            std::shared_ptr<const report::RunRecord> run, const DesktopServices& services, base::Operator& op);

private:
    void SaveMeasurements();
    void SaveReport();
    // Asks where to write, with proposed as the starting file; empty on Cancel.
    std::filesystem::path AskFile(int caption, const std::filesystem::path& proposed, int filter,
                                  const char* extension);

    std::shared_ptr<const report::RunRecord> run_;
    workflow::ResultExports exports_;
    const DesktopServices& services_;
    base::Operator& op_;
};

// "0.84" and "3.21": the figures the window shows.
QString DifferenceText(double difference);

}  // namespace tqx::ui
