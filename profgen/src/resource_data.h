// The resources embedded at build time (generated from profgen/curves/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace profgen {

struct EmbeddedResource {
    const char* typeName;
    int32_t id;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const int kEmbeddedResourceCount;

}  // namespace profgen
