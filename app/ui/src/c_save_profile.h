// "Save Profile As": the folder a plain name is saved in (the colour
// directory at first, another through the folder picker), the file name with
// the names of the profiles already installed for this scanner and media,
// and the description, at most 26 bytes so that the present profile's
// " / present" still fits in the 36 bytes a profile keeps. OK accepts only
// what the save rules accept; the answer is kept for the caller.
#pragma once

#include <QDialog>
#include <optional>

#include "engine/creation/profile_creation.h"
#include "workflow/save_profile_model.h"

class QComboBox;
class QLabel;

namespace tqx::core {
class Application;
}  // namespace tqx::core

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::ui {

struct DesktopServices;

class CSaveProfile : public QDialog {
    Q_OBJECT
public:
    CSaveProfile(QWidget* owner, core::Application& app, base::Operator& op, const DesktopServices& services);

    const std::optional<engine::SaveProfileAnswer>& Answer() const { return answer_; }
    const workflow::SaveProfileModel& Model() const { return model_; }

    void accept() override;

private:
    void Browse();
    void FillNames();
    void LimitDescription(const QString& text);

    core::Application& app_;
    base::Operator& op_;
    const DesktopServices& services_;
    workflow::SaveProfileModel model_;
    std::optional<engine::SaveProfileAnswer> answer_;
    QLabel* folder_;
    QComboBox* fileName_;
    QComboBox* description_;
};

}  // namespace tqx::ui
