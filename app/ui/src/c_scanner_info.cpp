#include "c_scanner_info.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "qt_text.h"

namespace tqx::ui {
namespace {

constexpr int kValueWidth = 260;  // room for every value but a long list on one line

QGroupBox* ScannerGroup(const core::ScannerReport& scanner) {
    auto* group = new QGroupBox(FromUtf8(scanner.name));
    auto* form = new QFormLayout(group);
    for (const core::ScannerFact& fact : scanner.facts) {
        auto* value = new QLabel(FromUtf8(fact.value));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);  // a long list of resolutions
        value->setMinimumWidth(kValueWidth);
        form->addRow(Text(fact.labelId), value);
    }
    return group;
}

}  // namespace

CScannerInfo::CScannerInfo(const std::vector<core::ScannerReport>& scanners, QWidget* owner) : QDialog(owner) {
    setWindowTitle(Text(base::ui::kInfoCaption));
    auto* layout = new QVBoxLayout(this);
    for (const core::ScannerReport& scanner : scanners) layout->addWidget(ScannerGroup(scanner));
    if (scanners.empty()) layout->addWidget(new QLabel(Text(base::ui::kNoScannerConnected)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // As large as what it shows, no empty band below the facts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tqx::ui
