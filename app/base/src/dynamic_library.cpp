/*
 * Owns one handle from the platform loader. Open releases any earlier library, checks a file given
 * by path, then loads it. Symbol looks names up in the loaded library, and Close or the destructor
 * releases it. A move leaves the source without a handle, so a handle is closed by just one
 * object. Loader failures carry dlerror's text when there is any.
 */
#include "base/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

#include "base/library_file_check.h"

namespace tqx::base {
namespace {

Message LastLoaderError(const char* fallback) {
    // dlerror reports the last loader error and then clears it, so the fallback is used when the
    // loader left no text.
    const char* text = dlerror();
    return Message::Verbatim(text ? text : fallback);
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

Status DynamicLibrary::Open(const std::filesystem::path& path) {
    // The path is stored even when the open then fails.
    Close();
    path_ = path;
    if (path.empty()) return Message::Verbatim("no library path given");
    // A path is checked before the loader maps it; a bare name is the
    // system's to find, among libraries installed whole.
    if (path.has_parent_path())
        if (Status whole = CheckLibraryFile(path); !whole) return whole;
    // Clears any earlier loader error, so the text read after a failure belongs to this call.
    dlerror();
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than at its
    // first call. RTLD_LOCAL keeps this library's symbols from resolving libraries loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return LastLoaderError("the library could not be loaded");
    return {};
}

void DynamicLibrary::Close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

Result<void*> DynamicLibrary::Symbol(const char* name) {
    if (!handle_) return Message::Verbatim("no library loaded");
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) return LastLoaderError("entry point not found");
    return address;
}

}  // namespace tqx::base
