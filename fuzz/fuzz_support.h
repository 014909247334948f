// What every fuzz target shares: the readers take paths, so each input is
// written to a file in a private folder (in memory where /dev/shm exists),
// and a violated invariant ends the run the way a sanitizer does, with the
// condition printed, so libFuzzer keeps the input as a crash.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>


#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

namespace tqx::fuzz {

// The folder of this process's input files. libFuzzer ends without running
// exit handlers, so each process sweeps away the folders of processes that
// are gone before making its own.
inline const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        constexpr std::string_view kPrefix = "tqx_fuzz_";
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
        const std::filesystem::path own = base / (std::string(kPrefix) + std::to_string(::getpid()));
        std::filesystem::create_directories(own, ec);
        if (ec) std::abort();
        return own;
    }();
    return folder;
}

// Writes bytes to the named file of the work folder and returns its path.
inline std::filesystem::path WriteInput(const std::string& name, const void* data, size_t size) {
    const std::filesystem::path path = WorkFolder() / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote <= 0) std::abort();
        done += static_cast<size_t>(wrote);
    }
    ::close(fd);
    return path;
}

inline std::filesystem::path WriteInput(const std::string& name, const std::string& text) {
    return WriteInput(name, text.data(), text.size());
}

// The image readers' ceiling for the targets that load scans: small, so that
// a declared size is refused long before the fuzzer's memory limit, and set
// through the environment as the program's users set it. Called from
// LLVMFuzzerInitialize, before the first input.
inline constexpr uint64_t kImageCeilingMegabytes = 16;

inline void UseSmallImageCeiling() {
    if (::setenv("TQX_MAX_IMAGE_MB", std::to_string(kImageCeilingMegabytes).c_str(), 1) != 0) std::abort();
}

}  // namespace tqx::fuzz
