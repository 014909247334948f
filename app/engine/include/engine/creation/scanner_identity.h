// Who the selected scanner is, as profiles, file names and settings keys
// name it: the model code, and under the newer driver generation the model
// variant as well.
#pragma once

#include <cstdint>
#include <string>

namespace tqx::engine {

struct ScannerIdentity {
    uint16_t modelCode = 0;
    uint16_t modelVariant = 0;  // zero under the older driver generation
    bool newDriverGeneration = false;
    int bitsPerChannel = 8;

    // The builder's model identifier, also the profile header's device model.
    int32_t ModelId() const { return static_cast<int32_t>((uint32_t{modelCode} << 16) | modelVariant); }

    // "%04X_%04X" (code, variant): how the newer driver generation writes a
    // scanner into file names and keys.
    std::string CodeAndVariant() const;

    // The identity in settings keys and listings: CodeAndVariant() under the
    // newer driver generation, else the code as "%x".
    std::string Text() const;
};

}  // namespace tqx::engine
