// Where the program's own files are: its directory (that of the running
// executable, which holds TQX.ini, libprofgen.so, Q60/, TDF/ and Help/) and
// the system's colour-profile directory.
#pragma once

#include <filesystem>

namespace tqx {

// The directory of the running executable. Tests may override it; an empty
// path restores the real one.
std::filesystem::path ProgramDirectory();
void OverrideProgramDirectory(const std::filesystem::path& directory);

// "TQX.ini" in the program's directory.
std::filesystem::path SettingsFilePath();
inline constexpr const char* kSettingsFileName = "TQX.ini";

// $TQX_COLOR_DIR when set, else $XDG_DATA_HOME/icc, else ~/.local/share/icc;
// created when missing (a failure to create it shows when it is written).
std::filesystem::path ColourDirectory();

}  // namespace tqx
