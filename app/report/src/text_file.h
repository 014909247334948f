// A text file written whole or not at all: through a temporary file beside
// it and a rename, so a failure leaves whatever was there before.
#pragma once

#include <filesystem>
#include <string>

namespace tqx::report {

bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace tqx::report
