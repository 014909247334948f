// The sections and keys of "TQX.ini" that the shell reads and writes.
#pragma once

namespace tqx::core::settings {

inline constexpr const char* kLastScanner = "Last Scanner";
inline constexpr const char* kModel = "Model";
inline constexpr const char* kMedia = "Media";

inline constexpr const char* kTarget = "Target";
inline constexpr const char* kReflectiveType = "Q60R1 Type";
inline constexpr const char* kSmallFilmType = "Q60E3 Type";   // film, small transparency area
inline constexpr const char* kFilmType = "Q60E1E3 Type";      // film, other scanners

}  // namespace tqx::core::settings
