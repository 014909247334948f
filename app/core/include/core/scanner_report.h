// What a scanner manager reports of its scanners, as the program shows it
// in an information window of its own when the manager has none (a manager
// answers scanhost::kNoOwnWindow to ShowScannerInfo or ShowScsiProbe): the
// name, the vendor and the device's system name, model code and variant,
// the bed, the resolutions, the deepest depth, the film unit and the lamp.
#pragma once

#include <string>
#include <vector>

namespace tqx::scanner {
class CScan;
}  // namespace tqx::scanner

namespace tqx::core {

class Session;

struct ScannerFact {
    int labelId = 0;  // string id of what it is
    std::string value;
};

struct ScannerReport {
    std::string name;
    std::vector<ScannerFact> facts;
};

// The scanner selected in the scanner object (the lamp is asked: command 8).
ScannerReport DescribeSelectedScanner(scanner::CScan& scanner);

// Every scanner of the Model menu, each selected in turn, then the Model
// menu's own selected again; none without a scanner in use.
std::vector<ScannerReport> DescribeModelMenu(Session& session, scanner::CScan& scanner);

}  // namespace tqx::core
