#include "base/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

namespace tqx {
namespace {

std::string LastLoaderError(const char* fallback) {
    const char* text = dlerror();
    return text ? text : fallback;
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::filesystem::path& path) {
    Close();
    error_.clear();
    path_ = path;
    if (path.empty()) {
        error_ = "no library path given";
        return false;
    }
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = LastLoaderError("the library could not be loaded");
    return handle_ != nullptr;
}

void DynamicLibrary::Close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) {
    if (!handle_) {
        error_ = "no library loaded";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) error_ = LastLoaderError("entry point not found");
    return address;
}

}  // namespace tqx
