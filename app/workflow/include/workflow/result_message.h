// The result dialog's message: which profile was written where, and whether
// it is new or replaced an earlier one.
#pragma once

#include <string>

namespace tqx::workflow {

// "Scanner ICC Profile - <file> in <folder> was created." (or "... was
// updated." when an existing profile was replaced). The folder is the text
// before the path's last "/", the file the text after it; a path without a
// "/" is all file name.
std::string ResultMessage(const std::string& profilePath, bool isNew);

}  // namespace tqx::workflow
