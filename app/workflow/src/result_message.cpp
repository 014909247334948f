/*
 * Builds the sentence announcing a created or updated profile from string-table pieces around its
 * file name and folder.
 */
#include "workflow/result_message.h"

#include "base/string_table.h"

namespace tqx::workflow {

std::string ResultMessage(const std::string& profilePath, bool isNew) {
    const size_t slash = profilePath.rfind('/');
    const std::string file = slash == std::string::npos ? profilePath : profilePath.substr(slash + 1);
    // Only "/" splits the path: one without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string{} : profilePath.substr(0, slash);
    return std::string(base::StringOrEmpty(base::text::kResultProfile)) + file +
           base::StringOrEmpty(base::text::kResultIn) + folder +
           base::StringOrEmpty(isNew ? base::text::kResultCreated : base::text::kResultUpdated);
}

}  // namespace tqx::workflow
