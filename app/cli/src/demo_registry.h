// tqx-cli --demo: every command of the run starts with the simulated scanners
// of the install's demo registry, as with TQX_REGISTRY naming that file.
#pragma once

namespace tqx::cli {

// Points TQX_REGISTRY at the demo registry of the running program's install,
// for this process. Called first thing in main, before anything reads it.
void UseDemoRegistry();

}  // namespace tqx::cli
