// A private copy of the program's install, so that a run that profiles for
// show (the screenshot tour) never writes into the real one: the program's
// directory, the "Opticap Alpha" folder beside it (the colour-matching
// library's), and every driver edition folder the registry names, with a
// registry of its own that names the copies, and an empty colour directory.
#pragma once

#include <filesystem>
#include <string>

#include "base/program_paths.h"

namespace tqx::ui {

// False, with a reason, when a folder cannot be copied.
bool CopyInstall(const base::ProgramPaths& original, const std::filesystem::path& root, base::ProgramPaths& copy,
                 std::string& error);

}  // namespace tqx::ui
