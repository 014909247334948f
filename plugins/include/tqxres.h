// The optional resource library libTQXRes.so: when the program finds it, every
// text it shows comes from this library's table, looked up by string id.
#pragma once

#include <cstdint>

extern "C" {
// The text of a string id, or null when the library has none.
typedef const char* (*TQXResStringFn)(int32_t id);
}

namespace tqxres {
inline constexpr const char* kLibraryName = "libTQXRes.so";
inline constexpr const char* kExportString = "TQXResString";
}  // namespace tqxres
