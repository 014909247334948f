// The program's paths in a private copy of the staged install: its own
// settings file, registry and colour directory, and a Windows folder that
// holds nothing.
#pragma once

#include "base/program_paths.h"
#include "staged_copy.h"

namespace tqx::testing {

inline base::ProgramPaths PathsOf(const StagedCopy& copy) {
    base::ProgramPaths paths;
    paths.programDirectory = copy.Program();
    paths.settingsFile = copy.Program() / base::kSettingsFileName;
    paths.colourDirectory = copy.Root() / "icc";
    paths.registryFile = copy.Registry();
    paths.windowsFolder = copy.Root() / "windows";
    return paths;
}

}  // namespace tqx::testing
