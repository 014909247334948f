/*
 * Builds the whole-calibration prompt for one mode, choosing its picture, text and button caption
 * by mode. Only its button closes it: reject does nothing, and in the connect-adapter mode the
 * button waits until the adapter check reports the adapter present.
 */
#include "whole_calib_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "calibration_pictures.h"
#include "dialog_placement.h"
#include "workflow/main_window_opening.h"

namespace {

struct PromptTexts {
    int text;
    int button;
};

PromptTexts TextsOf(int mode) {
    using namespace tqx;
    switch (mode) {
        case workflow::kPromptPrepare:
            return {base::text::kPrepareCalibration, base::ui::kCalibrate};
        case workflow::kPromptConnectAdapter:
            return {base::text::kConnectAdapter, base::ui::kOk};
        // Any mode other than the two named ones shows the calibration-finished text.
        default:
            return {base::text::kCalibrationFinished, base::ui::kOk};
    }
}

}  // namespace

WholeCalibDlg::WholeCalibDlg(int mode, std::function<bool()> adapterPresent, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mode_(mode),
      adapterPresent_(std::move(adapterPresent)) {
    setObjectName("wholeCalibration");
    setWindowTitle(tqx::base::StringOrEmpty(tqx::base::ui::kCalibrationCaption));
    const PromptTexts texts = TextsOf(mode);
    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    picture->setPixmap(tqx::ui::CalibrationPicture(mode));
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(tqx::base::StringOrEmpty(texts.text), this);
    text->setObjectName("text");
    text->setWordWrap(true);
    // Fixing the text to the picture's width makes long prompts wrap under the picture rather than
    // widen the dialog.
    text->setFixedWidth(tqx::ui::kCalibrationPictureWidth);
    auto* button = new QPushButton(tqx::base::StringOrEmpty(texts.button), this);
    button->setObjectName("button");
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &WholeCalibDlg::Press);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void WholeCalibDlg::reject() {}

// Centred and raised on each showing, after the base class has handled the event.
void WholeCalibDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    tqx::ui::CentreAndRaise(*this, nullptr);
}

void WholeCalibDlg::Press() {
    // Without a check callback, a press in the connect-adapter mode accepts at once.
    if (mode_ == tqx::workflow::kPromptConnectAdapter && adapterPresent_ && !adapterPresent_()) return;
    accept();
}
