// The text resources embedded in the library, found by type name and
// numeric identifier.
#pragma once

#include <cstddef>
#include <cstdint>

namespace profgen {

struct ResourceView {
    const char* data = nullptr;
    std::size_t size = 0;
};

// Returns 1 and fills out when a resource of that type and identifier is
// embedded; 0 (out cleared) otherwise.
int FindResource(const char* typeName, int32_t id, ResourceView* out);

}  // namespace profgen
