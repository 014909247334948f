// Where the tone and colour files of a driver edition go: into the edition's
// own DCT/ and Dct/ when the program may write them, else into the user's copy
// of the edition, <user data>/<edition folder name>/DCT and Dct, which is what
// the editions read on this platform when theirs are not the user's to write
// (a system install). Not a failure and no message: the files have a place.
#pragma once

#include <filesystem>
#include <vector>

#include "base/program_paths.h"

namespace tqx::core {

// The folder whose DCT/ and Dct/ take the edition's files. An edition folder
// that is not there stays as it is (its files are passed over, as before);
// the user's copy is made when missing.
std::filesystem::path TonalFolderOf(const std::filesystem::path& edition, const base::ProgramPaths& paths);

// The same for every folder of the list, in order; empty entries stay empty.
std::vector<std::filesystem::path> TonalFoldersOf(const std::vector<std::filesystem::path>& editions,
                                                  const base::ProgramPaths& paths);

}  // namespace tqx::core
