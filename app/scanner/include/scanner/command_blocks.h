// The command blocks of the scanner manager: one per command, kept for the
// whole run and zeroed when the scanner object starts, sent through the
// bound ScannerCall. A failed command is reported with the library's text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scanner/scanhost_slots.h"

namespace tqx {

class Operator;

class CommandBlocks {
public:
    CommandBlocks();

    // The block that a command uses (commands 2/3, 8/9, 15/16 and 114/115
    // share theirs). Writable between Send calls.
    uint8_t* Block(uint16_t command);

    // Writes the code into the block and sends it. Returns the status; a
    // negative status is recorded and, with an operator, reported.
    int16_t Send(uint16_t command, const ScanhostEntryPoints& entries, Operator* op);

    // Reports a failure the status word does not show (a short read): the
    // library's text, shown to the operator when one is given.
    void ReportFailure(uint16_t command, const ScanhostEntryPoints& entries, Operator* op) {
        RecordFailure(command, -1, entries, op);
    }

    // The last failure: the command and its status (0 when none).
    uint16_t FailedCommand() const { return failedCommand_; }
    int16_t FailedStatus() const { return failedStatus_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    uint16_t BlockKey(uint16_t command) const;
    void RecordFailure(uint16_t command, int16_t status, const ScanhostEntryPoints& entries, Operator* op);

    std::map<uint16_t, std::vector<uint8_t>> blocks_;
    uint16_t failedCommand_ = 0;
    int16_t failedStatus_ = 0;
    int16_t fetchedFor_ = 0;  // the status whose text was fetched last
    std::string errorText_;
};

}  // namespace tqx
