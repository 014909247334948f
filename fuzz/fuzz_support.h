// What every fuzz target shares: the readers take paths, so each input is
// written to a file in a private folder (in memory where /dev/shm exists),
// and a violated invariant ends the run the way a sanitizer does, with the
// condition printed, so libFuzzer keeps the input as a crash.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "shell/operator.h"

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

namespace tqx::fuzz {

// The folder of this process's input files, removed at exit.
inline const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tqx_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(WorkFolder(), ignored);
        });
        return std::filesystem::path(pattern);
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

// An operator that only counts what it is told.
class CountingOperator : public Operator {
public:
    void ShowMessage(int id, const std::string&) override {
        ++shown;
        lastMessage = id;
    }
    void ShowText(const std::string& text) override {
        ++shown;
        FUZZ_CHECK(!text.empty());
    }
    bool AskYesNo(int, const std::string&) override { return false; }
    void BeginProgress(const std::string&) override {}
    void UpdateProgress(int percent) override { FUZZ_CHECK(percent >= 0 && percent <= 100); }
    void EndProgress() override {}
    bool CancelRequested() override { return false; }
    void SetWaitCursor(bool) override {}

    int shown = 0;
    int lastMessage = 0;
};

}  // namespace tqx::fuzz
