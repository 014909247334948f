// A profile file as colord knows it: an object whose id is "icc-" and the
// MD5 of the file's bytes, made from the file itself (handed to colord as an
// open file, so colord need not be able to open the user's folders).
#pragma once

#include <filesystem>
#include <string>

#include "bus_connection.h"

namespace tqx::colordbus {

// "icc-" and the MD5 of the bytes, in lower-case hexadecimal.
std::string ProfileIdOf(const std::string& bytes);

// The object of the profile file with those bytes, made when colord has
// none; an object of ours for an earlier file at the same path goes. fd is
// the open file (the caller's), a copy of which colord reads.
// False when the bus or colord failed (bus.Failure() says why).
bool RegisterProfileFile(BusConnection& bus, const std::filesystem::path& file, const std::string& bytes, int fd,
                         std::string& path);

}  // namespace tqx::colordbus
