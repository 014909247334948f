#include "c_result.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/operator.h"
#include "control_view.h"
#include "patch_error_map.h"
#include "qt_text.h"
#include "workflow/control_ids.h"
#include "workflow/result_message.h"

namespace tqx::ui {
namespace {

namespace ctl = workflow::control;

QLabel* Wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QString Formatted(int id, double difference) { return FromUtf8(FormatMessage(id, DifferenceText(difference).toStdString())); }

}  // namespace

QString DifferenceText(double difference) { return QString::number(difference, 'f', 2); }

CResult::CResult(QWidget* owner, const std::filesystem::path& profile, bool isNew,
                 const std::optional<TargetAccuracy>& accuracy)
    : QDialog(owner) {
    setWindowTitle(Text(kResultCaption));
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
    texts->addWidget(Wrapped(Text(kResultCompleted)));
    texts->addWidget(Named(Wrapped(FromUtf8(workflow::ResultMessage(profile.string(), isNew))), ctl::kResultMessage));
    texts->addWidget(Wrapped(Text(kResultTakesEffect)));
    framed->addLayout(texts, 1);
    layout->addWidget(frame);

    if (accuracy && !accuracy->places.empty()) {
        layout->addWidget(Wrapped(Formatted(kResultMeanDifference, accuracy->overall.mean)));
        layout->addWidget(Wrapped(Formatted(kResultLargestDifference, accuracy->overall.max)));
        layout->addWidget(new PatchErrorMap(*accuracy), 0, Qt::AlignHCenter);
        layout->addWidget(Wrapped(Text(kResultAccuracyLegend)));
    } else {
        layout->addWidget(Wrapped(Text(kResultNoAccuracy)));
    }
    auto* ok = Named(new QPushButton(Text(kOk)), ctl::kOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setMinimumWidth(440);
}

}  // namespace tqx::ui
