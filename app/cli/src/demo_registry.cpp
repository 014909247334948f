/*
 * Sets TQX_REGISTRY to the install's demo registry file, overwriting any value already set.
 */
#include "demo_registry.h"

#include <cstdlib>

#include "base/program_paths.h"

namespace tqx::cli {

void UseDemoRegistry() {
    const std::filesystem::path file = base::DemoRegistryFileFor(base::ExecutableDirectory());
    setenv("TQX_REGISTRY", file.c_str(), 1);
}

}  // namespace tqx::cli
