// A text file written whole or not at all: through a temporary file beside
// it and a rename, so a failure leaves whatever was there before.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace tqx::report {

// A failure gives the system's reason, which names the file.
base::Status WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace tqx::report
