// The program's own scanner information window, shown for "&Get Current
// Scanner Info" and after "&Scanner Probe" when the scanner manager has no
// window of its own: what the manager reports of each scanner, one group a
// scanner, or that no scanner is connected. OK closes it.
#pragma once

#include <QDialog>
#include <vector>

#include "core/scanner_report.h"

namespace tqx::ui {

class CScannerInfo : public QDialog {
    Q_OBJECT
public:
    CScannerInfo(const std::vector<core::ScannerReport>& scanners, QWidget* owner);
};

}  // namespace tqx::ui
