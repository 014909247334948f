/*
 * Checks that a chosen path names a regular file, answering kCannotOpenFile with the path and the
 * reason, or an empty status when it does.
 */
#include "workflow/chosen_file.h"

#include "base/string_table.h"

namespace tqx::workflow {

base::Status CheckChosenFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // The error_code overload reports a failed lookup here instead of throwing; a folder or other
    // non-regular entry gets the second message.
    if (error) return base::Message(base::msg::kCannotOpenFile, {}, file.string() + ": " + error.message());
    if (!std::filesystem::is_regular_file(status))
        return base::Message(base::msg::kCannotOpenFile, {},
                             file.string() + ": " + base::StringOrEmpty(base::msg::kNotARegularFile));
    return {};
}

}  // namespace tqx::workflow
