// Opens the built libprofgen.so the way the program does: by path, the one
// export resolved by name.
#pragma once

#include <dlfcn.h>

#include "profgen.h"

class ProfgenLibrary {
public:
    ProfgenLibrary() : handle_(dlopen(TQX_PROFGEN_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_) create = reinterpret_cast<VtxCreatInputProfileFn>(dlsym(handle_, "VtxCreatInputProfile"));
    }
    ~ProfgenLibrary() {
        if (handle_) dlclose(handle_);
    }
    ProfgenLibrary(const ProfgenLibrary&) = delete;
    ProfgenLibrary& operator=(const ProfgenLibrary&) = delete;

    VtxCreatInputProfileFn create = nullptr;

private:
    void* handle_;
};
