// Looks up the embedded resources by type name and identifier.
#include "resource_table.h"

#include <cstring>

#include "resource_data.h"

namespace profgen {

int FindResource(const char* typeName, int32_t id, ResourceView* out) {
    if (out == nullptr) return 0;
    *out = ResourceView{};
    if (typeName == nullptr) return 0;
    for (int i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& r = kEmbeddedResources[i];
        if (r.id != id || std::strcmp(r.typeName, typeName) != 0) continue;
        out->data = reinterpret_cast<const char*>(r.data);
        out->size = r.size;
        return 1;
    }
    return 0;
}

}  // namespace profgen
