// The resource library against the program's own string table: both are
// generated from data/strings/strings.txt and must serve the same texts to
// the byte, every id named or not; the tests' copy marks each with a prefix.
#include <gtest/gtest.h>

#include <string>

#include "base/dynamic_library.h"
#include "base/string_table.h"
#include "tqxres.h"

namespace {

TEST(TqxresTable, ServesTheProgramsTextsToTheByte) {
    for (const auto& [path, prefix] : {std::pair{TQX_TQXRES_PATH, ""}, std::pair{TQX_TQXRES_MARKED_PATH, "[res] "}}) {
        SCOPED_TRACE(path);
        tqx::base::DynamicLibrary library;
        const tqx::base::Status opened = library.Open(path);
        ASSERT_TRUE(opened.Ok()) << opened.Failure().Text();
        const auto lookup = library.Entry<TQXResStringFn>(tqxres::kExportString);
        ASSERT_NE(lookup, nullptr);
        int served = 0;
        for (int id = -1; id <= 20000; ++id) {
            const char* own = tqx::base::BuiltInStringText(id);
            const char* resource = lookup(id);
            ASSERT_EQ(own == nullptr, resource == nullptr) << id;
            if (!own) continue;
            EXPECT_EQ(resource, std::string(prefix) + own) << id;
            ++served;
        }
        EXPECT_GT(served, 100);
    }
}

}  // namespace
