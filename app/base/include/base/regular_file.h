// Opening a file the operator named, only when it holds data. A FIFO blocks
// its reader in open() until a writer comes, and a device file is no data
// file at all: a reader that opens whatever it is given can hang the thread
// it runs on. Every reader of a named input file goes through these.
#pragma once

#include <cstdio>
#include <filesystem>

namespace tqx::base {

// Whether path names a regular file (symbolic links followed). Does not
// open it, so it never blocks: the desktop program asks this on its window
// thread before it takes a chosen file.
bool IsRegularFile(const std::filesystem::path& path);

// Opens path for reading in binary mode when it is a regular file; nullptr
// otherwise or when it cannot be opened. The file is opened without waiting
// and checked again once open, so one swapped in after the first look does
// not block either. The caller closes it with fclose.
std::FILE* OpenRegularFile(const std::filesystem::path& path);

}  // namespace tqx::base
