#include "text_file.h"

#include <fstream>

#include "base/temporary_file.h"

namespace tqx::report {

bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    return WriteReplacing(
        path,
        [&text](const std::filesystem::path& temporary, std::string& reason) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
            if (out) return true;
            reason = "cannot write " + temporary.string();
            return false;
        },
        error);
}

}  // namespace tqx::report
