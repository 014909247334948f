// A file the operator chose in a file dialog (a target data file, a scan),
// looked at before anything opens it: only a regular file goes on. Opening a
// FIFO or a device waits for a writer or for the device, which would hang
// the window thread or the worker with Esc and Close only queued.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace tqx::workflow {

// Done for a regular file (through links); otherwise message 2013 with the
// reason: not a regular file, or the system's words when it cannot be looked at.
base::Status CheckChosenFile(const std::filesystem::path& file);

}  // namespace tqx::workflow
