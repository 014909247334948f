// What the loader is given must be whole: it maps a library's segments from
// the file as the program headers describe them, and a segment that reaches
// past the end of a cut-short file faults (SIGBUS) inside dlopen, where no
// error can be returned. So the file is checked first: a regular file, an
// ELF shared object of this machine's kind, and every loadable segment's
// file range inside the file.
#pragma once

#include <filesystem>

#include "base/result.h"

namespace tqx::base {

// Fails with "<file>: <why it cannot be loaded>".
Status CheckLibraryFile(const std::filesystem::path& file);

}  // namespace tqx::base
