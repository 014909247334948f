// Whether a name the operator gave (the save dialog's filename, tqx-cli's
// --out) names a profile file of its own: not blank, on one line, a file and
// not a folder, inside the folder it is meant for, and not the "present"
// profile that is written beside it. The front ends check a name before they
// go on; profile creation checks the answer once more, as both pass there.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "engine/creation/scanner_identity.h"

namespace tqx::engine {

// The name as typed, before its extension becomes ".icm". belowFolder: a
// relative name is meant to stay below the chosen folder (the save dialog),
// so ".." is refused in it; tqx-cli's paths are the shell's and may climb.
base::Status CheckProfileName(const std::string& typed, bool belowFolder);

// The main profile at profile would be its own present companion: the two
// would be one file and the present profile lost.
base::Status CheckNotPresentProfile(const std::filesystem::path& profile, const ScannerIdentity& scanner, bool film);

}  // namespace tqx::engine
