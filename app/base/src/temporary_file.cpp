/*
 * Creates uniquely named empty temporary files beside a target, renames a finished one over its
 * target, and removes leftovers for the same target whose writer process is gone. Each temporary's
 * name holds the prefix, an eight-hex-digit FNV-1a tag of the target's file name, the writer's
 * process id, six random hex digits and the suffix, and WriterOf reads the target and the writer
 * back from that name. A caller reserves a path with ReserveTemporaryFile, writes the file, then
 * calls RenameOver. RemoveStaleTemporaries may run at any time: it spares files of live processes,
 * of this process, of other owners, and any modified since this process started.
 */
#include "base/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <system_error>

namespace tqx::base {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".tqx-";
constexpr std::string_view kSuffix = ".tmp";

// A bare file name has no parent path, so its temporaries go in the current directory.
fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : "."; }

// FNV-1a of the target's file name: which target a temporary was for.
uint32_t TargetTag(const fs::path& target) {
    // These are the 32-bit FNV offset basis and prime; the multiplication wraps modulo 2^32 as
    // unsigned arithmetic does.
    uint32_t hash = 2166136261u;
    for (unsigned char c : target.filename().string()) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string TagText(uint32_t tag) {
    char text[16];
    // Zero-padding gives every tag exactly eight digits: a hash of 0x1a2b becomes "00001a2b".
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(tag));
    return text;
}

// The writer's process id of a temporary of target, or 0 when the name is
// not one of ours for that target.
pid_t WriterOf(std::string_view name, const std::string& tag) {
    const std::string head = std::string(kPrefix) + tag + "-";
    // At least one character must sit between the head and the suffix.
    if (name.size() <= head.size() + kSuffix.size() || name.substr(0, head.size()) != head ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    std::string_view rest = name.substr(head.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // The digits must end at a '-': ".tqx-00001a2b-4242-0f3c9a.tmp" with tag "00001a2b" gives
    // 4242.
    if (error != std::errc() || pid <= 0 || end == rest.data() || *end != '-') return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing and only checks that the process exists; EPERM means it exists under
// another user, so it counts as alive.
bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// When this process started, as the modification time of its /proc entry
// (the time of its creation); now when that cannot be read.
struct timespec RunStart() {
    struct stat self{};
    if (::stat("/proc/self", &self) == 0) return self.st_mtim;
    // With "now" as the start, every file modified before this call passes the age test, which
    // leaves only the pid and owner checks.
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool Before(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

Result<fs::path> ReserveTemporaryFile(const fs::path& target) {
    const fs::path folder = FolderOf(target);
    const std::string tag = TagText(TargetTag(target));
    std::random_device entropy;
    // Only a name collision (EEXIST) leads to another of the 16 tries; any other error ends the
    // loop at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[64];
        // The random part is masked to 24 bits, which is six hex digits.
        std::snprintf(name, sizeof name, "%s%s-%ld-%06x%s", kPrefix.data(), tag.c_str(),
                      static_cast<long>(::getpid()), static_cast<unsigned>(entropy() & 0xFFFFFFu), kSuffix.data());
        const fs::path candidate = folder / name;
        // O_EXCL makes creation fail when the name exists, so two callers never get the same file;
        // O_NOFOLLOW refuses a symbolic link at that name.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) break;
    }
    return Message::Verbatim(folder.string() + ": " + std::strerror(errno));
}

void RemoveStaleTemporaries(const fs::path& target) {
    const std::string tag = TagText(TargetTag(target));
    const struct timespec runStart = RunStart();
    std::error_code ec;
    // An unreadable folder or a failed step ends the scan quietly; ec is never reported.
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = WriterOf(name, tag);
        if (writer == 0 || writer == ::getpid() || ProcessAlive(writer)) continue;
        struct stat file{};
        // lstat does not follow links; only regular files owned by the effective user and last
        // modified before this process started are removed.
        if (::lstat(it->path().c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid() ||
            !Before(file.st_mtim, runStart))
            continue;
        ::unlink(it->path().c_str());
    }
}

Status RenameOver(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // rename replaces an existing target; a failure is reported under the target's name.
    fs::rename(from, to, ec);
    if (!ec) return {};
    return Message::Verbatim(to.string() + ": " + ec.message());
}

}  // namespace tqx::base
