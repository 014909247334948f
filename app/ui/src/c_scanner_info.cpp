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

QGroupBox* ScannerGroup(const ScannerReport& scanner) {
    auto* group = new QGroupBox(FromUtf8(scanner.name));
    auto* form = new QFormLayout(group);
    for (const ScannerFact& fact : scanner.facts) {
        auto* value = new QLabel(FromUtf8(fact.value));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        form->addRow(Text(fact.labelId), value);
    }
    return group;
}

}  // namespace

CScannerInfo::CScannerInfo(const std::vector<ScannerReport>& scanners, QWidget* owner) : QDialog(owner) {
    setWindowTitle(Text(kInfoCaption));
    auto* layout = new QVBoxLayout(this);
    for (const ScannerReport& scanner : scanners) layout->addWidget(ScannerGroup(scanner));
    if (scanners.empty()) layout->addWidget(new QLabel(Text(kNoScannerConnected)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

}  // namespace tqx::ui
