// The command blocks of the scanner manager: one per command, kept for the
// whole run and zeroed when the scanner object starts, sent through the
// bound ScannerCall. A failed command fails with the library's own text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/result.h"
#include "scanner/scanhost_slots.h"

namespace tqx::scanner {

class CommandBlocks {
public:
    CommandBlocks();

    // The block that a command uses (commands 2/3, 8/9, 15/16 and 114/115
    // share theirs). Writable between Send calls; its status word tells
    // the last answer.
    uint8_t* Block(uint16_t command);

    // Writes the code into the block and sends it: a negative status fails
    // with the library's error text.
    base::Status Send(uint16_t command, const ScanhostEntryPoints& entries);

    // A failure the status word does not show (a short read, a scan of no
    // lines): the library's text, recorded with the status the library left
    // in the command's block.
    base::Message Failure(uint16_t command, const ScanhostEntryPoints& entries);

private:
    uint16_t BlockKey(uint16_t command) const;
    // The library's text, fetched again only when the error code changed
    // since the last fetch.
    base::Message Fetched(int16_t status, const ScanhostEntryPoints& entries);

    std::map<uint16_t, std::vector<uint8_t>> blocks_;
    int16_t fetchedFor_ = 0;  // the status whose text was fetched last
    std::string errorText_;
};

}  // namespace tqx::scanner
