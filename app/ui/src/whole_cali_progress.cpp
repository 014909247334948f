/*
 * Drives the calibration progress window. Begin resets it, shows it and starts a timer. Each
 * timeout reads the shared progress value into the bar and label, and End stops the timer and
 * hides the window. No key, button or close box lets the operator dismiss it.
 */
#include "whole_cali_progress.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "base/string_table.h"
#include "dialog_placement.h"

namespace {

constexpr int kBarMaximum = 100;

}  // namespace

WholeCaliProgress::WholeCaliProgress(const tqx::scanner::CalibrationProgress& progress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), progress_(progress) {
    setObjectName("calibrationProgress");
    setWindowTitle(tqx::base::StringOrEmpty(tqx::base::ui::kCalibrationCaption));
    auto* text = new QLabel(tqx::base::StringOrEmpty(tqx::base::ui::kCalibrating), this);
    text->setObjectName("text");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progressBar");
    bar_->setRange(0, kBarMaximum);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(320);
    percent_ = new QLabel(this);
    percent_->setObjectName("percent");
    percent_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(bar_);
    layout->addWidget(percent_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &WholeCaliProgress::Refresh);
}

void WholeCaliProgress::Begin() {
    // Reset before showing so a second run does not flash the last run's value.
    bar_->setValue(0);
    percent_->setText(tqx::ui::PercentText(0));
    show();
    tqx::ui::CentreAndRaise(*this, nullptr);
    refresh_.start();
}

void WholeCaliProgress::Refresh() {
    // The value comes from the scanner manager: never show more than the bar holds.
    const int percent = std::clamp(progress_.Read(), 0, kBarMaximum);
    bar_->setValue(percent);
    percent_->setText(tqx::ui::PercentText(percent));
}

void WholeCaliProgress::End() {
    refresh_.stop();
    hide();
}

// Empty, so Esc and any other path to reject leave the dialog open.
void WholeCaliProgress::reject() {}

void WholeCaliProgress::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: event->accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

void WholeCaliProgress::closeEvent(QCloseEvent* event) { event->ignore(); }

namespace tqx::ui {

QString PercentText(int percent) {
    QString text = QString::fromUtf8(base::StringOrEmpty(base::ui::kPercentLabel));
    // Only the first %d is filled, and %% is collapsed afterwards, so the digits never meet the
    // collapse; "%d %%" with 42 gives "42 %".
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at >= 0) text.replace(at, 2, QString::number(percent));
    return text.replace(QLatin1String("%%"), QLatin1String("%"));
}

}  // namespace tqx::ui
