/*
 * Builds the result dialog in one pass in the constructor. It shows a framed message about the
 * written profile, then either the accuracy figures with the patch map or a note that there is no
 * accuracy, then the export buttons and OK. The export buttons are enabled from the ResultExports
 * worked out from the profile and the run record. Each button asks for a file through AskFile,
 * then hands the shared run record to its exporter and shows the resulting status to the operator.
 */
#include "c_result.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/operator.h"
#include "control_view.h"
#include "desktop_services.h"
#include "patch_error_map.h"
#include "qt_text.h"
#include "workflow/control_ids.h"
#include "workflow/result_message.h"

namespace tqx::ui {
namespace {

namespace ctl = workflow::control;

// Word wrap stops long messages, such as a full profile path, from widening the dialog.
QLabel* Wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Puts the two-decimal figure into message id: a difference of 0.8432 appears as "0.84".
QString Formatted(int id, double difference) {
    return FromUtf8(base::FormatMessage(id, DifferenceText(difference).toStdString()));
}

}  // namespace

// Fixed notation with two decimals: 3.2149 gives "3.21" and 2 gives "2.00".
QString DifferenceText(double difference) { return QString::number(difference, 'f', 2); }

// exports_ is computed in the initializer from run_, which is moved in first because run_ is
// declared before exports_; reversing that order would read a moved-from pointer.
CResult::CResult(QWidget* owner, const std::filesystem::path& profile, bool isNew,
                 std::shared_ptr<const report::RunRecord> run, const DesktopServices& services, base::Operator& op)
    : QDialog(owner),
      run_(std::move(run)),
      exports_(workflow::ExportsFor(profile, run_ != nullptr, run_ && run_->measured)),
      services_(services),
      op_(op) {
    setWindowTitle(Text(base::ui::kResultCaption));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* framed = new QHBoxLayout(frame);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    framed->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Wrapped(Text(base::ui::kResultCompleted)));
    texts->addWidget(Named(Wrapped(FromUtf8(workflow::ResultMessage(profile.string(), isNew))), ctl::kResultMessage));
    texts->addWidget(Wrapped(Text(base::ui::kResultTakesEffect)));
    framed->addLayout(texts, 1);
    layout->addWidget(frame);

    // The accuracy part appears only for a measured run with at least one place; a null run or an
    // empty set of places gets the no-accuracy note instead.
    if (run_ && run_->measured && !run_->accuracy.places.empty()) {
        const accuracy::TargetAccuracy& accuracy = run_->accuracy;
        layout->addWidget(Wrapped(Formatted(base::ui::kResultMeanDifference, accuracy.overall.mean)));
        layout->addWidget(Wrapped(Formatted(base::ui::kResultLargestDifference, accuracy.overall.max)));
        layout->addWidget(new PatchErrorMap(accuracy), 0, Qt::AlignHCenter);
        layout->addWidget(Wrapped(Text(base::ui::kResultAccuracyLegend)));
    } else {
        layout->addWidget(Wrapped(Text(base::ui::kResultNoAccuracy)));
    }
    auto* buttons = new QHBoxLayout;
    auto* measurements = Named(new QPushButton(Text(base::ui::kSaveMeasurements)), ctl::kSaveMeasurements);
    // Both export buttons always exist but are grayed when not offered, so the layout keeps the
    // same shape.
    measurements->setEnabled(exports_.measurementsOffered);
    connect(measurements, &QPushButton::clicked, this, &CResult::SaveMeasurements);
    auto* report = Named(new QPushButton(Text(base::ui::kSaveReport)), ctl::kSaveReport);
    report->setEnabled(exports_.reportOffered);
    connect(report, &QPushButton::clicked, this, &CResult::SaveReport);
    auto* ok = Named(new QPushButton(Text(base::ui::kOk)), ctl::kOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(measurements);
    buttons->addWidget(report);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    setMinimumWidth(440);
}

std::filesystem::path CResult::AskFile(int caption, const std::filesystem::path& proposed, int filter,
                                       const char* extension) {
    QString title = Text(caption);
    // The caption's "..." is dropped for the dialog title, so a menu-style caption reads as a
    // plain title.
    title.remove(QStringLiteral("..."));
    const QString chosen = services_.chooseFile(this, FileQuestion{title, FromPath(proposed), Text(filter), false, true});
    // The extension is applied to the chosen name; the callers treat an empty path as Cancel.
    return workflow::WithExtension(ToPath(chosen), extension);
}

void CResult::SaveMeasurements() {
    const std::filesystem::path file = AskFile(base::ui::kSaveMeasurements, exports_.measurementsFile,
                                               base::ui::kMeasurementFilter, workflow::kMeasurementExtension);
    // Nothing is written on Cancel or without a run record; otherwise the exporter's status goes
    // to the operator.
    if (!file.empty() && run_) op_.Show(report::ExportMeasurements(*run_, file));
}

void CResult::SaveReport() {
    const std::filesystem::path file =
        AskFile(base::ui::kSaveReport, exports_.reportFile, base::ui::kReportFilter, workflow::kReportExtension);
    if (!file.empty() && run_) op_.Show(report::ExportReport(*run_, file));
}

}  // namespace tqx::ui
