/*
 * Keeps one zero-filled parameter block per scanner command and passes it to the driver's
 * scannerCall entry point, then reads the signed status word the driver leaves in it. BlockKey
 * points some commands at another command's block, so fields written for one are what the other
 * sends. For example, the start command reuses the block filled for reading parameters. Failure
 * text comes from getErrorMsg and is kept for the status it was fetched for.
 */
#include "scanner/command_blocks.h"

namespace tqx::scanner {

using namespace scanhost;

CommandBlocks::CommandBlocks() {
    // One block per command; commands that share a block get it through BlockKey.
    for (uint16_t command : {kCmdOpen, kCmdCapabilities, kCmdReadParameters, kCmdReadLines, kCmdEndScan,
                             kCmdSelectHolder, kCmdLampState, kCmdAskCalibrationMode, kCmdExposure, kCmdFilmHolder,
                             kCmdCompleteCalibration, kCmdStartScanExtended})
        blocks_[command].assign(BlockSize(command), 0);
}

// Aliases for commands that have no block of their own. For example, kCmdStartScan resolves to
// kCmdReadParameters, so the scan parameters written there are sent by the start command.
uint16_t CommandBlocks::BlockKey(uint16_t command) const {
    switch (command) {
        case kCmdStartScan: return kCmdReadParameters;
        case kCmdSetLamp: return kCmdLampState;
        case kCmdSetCalibrationMode: return kCmdAskCalibrationMode;
        default: return command;
    }
}

uint8_t* CommandBlocks::Block(uint16_t command) {
    auto it = blocks_.find(BlockKey(command));
    // A command whose key was never given a block yields nullptr, and callers must check for it.
    return it == blocks_.end() ? nullptr : it->second.data();
}

base::Status CommandBlocks::Send(uint16_t command, const ScanhostEntryPoints& entries) {
    uint8_t* block = Block(command);
    // A missing block or entry point is reported as status -1, since no driver status exists.
    if (!block || !entries.scannerCall) return Fetched(-1, entries);
    // The code is written on every call because one aliased block serves several commands.
    Put<uint16_t>(block, kOffCode, command);
    entries.scannerCall(nullptr, nullptr, block);
    const int16_t status = Get<int16_t>(block, kOffStatus);
    if (status < 0) return Fetched(status, entries);
    return {};
}

base::Message CommandBlocks::Failure(uint16_t command, const ScanhostEntryPoints& entries) {
    const uint8_t* block = Block(command);
    return Fetched(block ? Get<int16_t>(block, kOffStatus) : int16_t{-1}, entries);
}

base::Message CommandBlocks::Fetched(int16_t status, const ScanhostEntryPoints& entries) {
    // The cached text is reused only for the same status it was fetched for; any other status
    // queries the driver again.
    if (status != fetchedFor_ || errorText_.empty()) {
        char text[kErrorTextSize] = {};
        if (entries.getErrorMsg) entries.getErrorMsg(text, sizeof text);
        // An empty driver message falls back to text naming the number, for example "The scanner
        // reported error -5.".
        errorText_ = text[0] ? text : "The scanner reported error " + std::to_string(status) + ".";
        fetchedFor_ = status;
    }
    return base::Message::Verbatim(errorText_);
}

}  // namespace tqx::scanner
