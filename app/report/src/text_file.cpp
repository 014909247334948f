/*
 * Writes text through base::WriteReplacing, which hands the lambda a temporary path to fill and
 * receives its status back.
 */
#include "text_file.h"

#include <fstream>

#include "base/temporary_file.h"

namespace tqx::report {

base::Status WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    return base::WriteReplacing(path, [&text](const std::filesystem::path& temporary) -> base::Status {
        // Binary mode writes the bytes exactly as given, with no newline translation.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The stream is closed before it is checked, so a failure while flushing also shows in its
        // state.
        out.close();
        if (out) return {};
        return base::Message::Verbatim("cannot write " + temporary.string());
    });
}

}  // namespace tqx::report
