// The one place that loads shared libraries at run time: load by path or by
// file name, resolve an entry point by its exact name, unload, and the
// loader's own error text for the message that reports a failure.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace tqx::base {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads with every symbol resolved now and kept local to the library. A
    // path without "/" is looked up by the system's library search. Closes
    // whatever was loaded before. A file given by path is checked first (a
    // whole ELF shared library of this machine), so that a damaged plugin
    // fails here instead of crashing the loader. A failure gives the reason,
    // naming the file.
    Status Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // The address of an exported entry point; a failure gives the loader's
    // reason, which names the entry point.
    Result<void*> Symbol(const char* name);

    // The entry point as a function, nullptr when it is not there.
    template <typename Function>
    Function Entry(const char* name) {
        Result<void*> address = Symbol(name);
        return address ? reinterpret_cast<Function>(*address) : nullptr;
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    void* handle_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace tqx::base
