// The one place that loads shared libraries at run time: load by path or by
// file name, resolve an entry point by its exact name, unload, and the
// loader's own error text for the message that reports a failure.
#pragma once

#include <filesystem>
#include <string>

namespace tqx {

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
    // whatever was loaded before. False, with Error() set, on failure.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // The address of an exported entry point, or nullptr with Error() set.
    void* Symbol(const char* name);

    template <typename Function>
    Function Entry(const char* name) {
        return reinterpret_cast<Function>(Symbol(name));
    }

    const std::string& Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    void* handle_ = nullptr;
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace tqx
