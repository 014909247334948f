/*
 * Tests WriteReplacing, which gives its writer callback a temporary path and replaces the target
 * only when the writer returns a good Status. On failure the old file and its contents stay, and
 * the temporary is deleted. ReserveTemporaryFile names those temporaries. A later write of the
 * same target sweeps away temporaries left by a dead process. It leaves alone those of a live
 * process, those of another target, symlinks and foreign files.
 */
#include "base/temporary_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <fstream>
#include <set>

#include "cli_run.h"

namespace tqx::base {
namespace {

namespace fs = std::filesystem;

TEST(WriteReplacing, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path dir = fs::temp_directory_path() / ("tqx_replace_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The longest legal name: a temporary beside it must not need more.
    const fs::path target = dir / (std::string(250, 'n') + ".tif");
    std::ofstream(target) << "old";
    const Status failed = WriteReplacing(target, [](const fs::path& file) {
        std::ofstream(file) << "half";
        return Status(Message::Verbatim("disk full"));
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Failure().Text(), "disk full");
    EXPECT_EQ(testing::SlurpFile(target), "old");
    // Exactly one entry proves the half-written temporary was deleted and nothing else was
    // created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    const Status written = WriteReplacing(target, [](const fs::path& file) {
        return std::ofstream(file) << "new" ? Status() : Status(Message::Verbatim("not written"));
    });
    EXPECT_TRUE(written) << written.Failure().Text();
    EXPECT_EQ(testing::SlurpFile(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// A run killed while writing leaves its temporary; the next write of the
// same target removes it, and nothing else.
TEST(WriteReplacing, TheLeftoversOfAKilledRunOfTheSameTargetAreRemoved) {
    const fs::path dir = fs::temp_directory_path() / ("tqx_stale_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path target = dir / "Flatbed.icm";
    // Temporaries reserved by a process that then died without a word.
    auto leftoverOfDeadRun = [](const fs::path& of) {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const Result<fs::path> reserved = ReserveTemporaryFile(of);
            const std::string name = reserved ? reserved->string() : "";
            (void)!::write(pipe[1], name.data(), name.size());
            ::_exit(0);
        }
        ::close(pipe[1]);
        // One byte is kept back so the buffer stays zero-terminated; if nothing was read, got is
        // at most zero and the path comes out empty.
        char name[4096] = {};
        const ssize_t got = ::read(pipe[0], name, sizeof name - 1);
        ::close(pipe[0]);
        ::waitpid(child, nullptr, 0);
        const fs::path file(std::string(name, got > 0 ? static_cast<size_t>(got) : 0));
        std::ofstream(file) << "half a profile";
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return file;
    };
    const fs::path stale = leftoverOfDeadRun(target);
    const fs::path otherTarget = leftoverOfDeadRun(dir / "Other.icm");
    // rfind with position 0 only matches at the start, so this asserts the temporary's name begins
    // with ".tqx-".
    ASSERT_EQ(stale.filename().string().rfind(".tqx-", 0), 0u) << stale;
    // Ours in name but a live writer's (this process), a link, a fresh file.
    const Result<fs::path> live = ReserveTemporaryFile(target);
    ASSERT_TRUE(live);
    const std::string name = stale.filename().string();
    // The last four characters of the stale name are dropped and "1.tmp" appended, giving a
    // symlink whose name looks like a temporary of the same target.
    const fs::path link = dir / (name.substr(0, name.size() - 4) + "1.tmp");
    fs::create_symlink(dir / "kept", link);
    std::ofstream(dir / "kept") << "not ours";

    const Status written = WriteReplacing(target, [](const fs::path& file) {
        return std::ofstream(file) << "whole" ? Status() : Status(Message::Verbatim("not written"));
    });
    ASSERT_TRUE(written);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    // Only the dead run's temporary of Flatbed.icm is gone. The other target's leftover, the live
    // reservation, the link and its target all remain.
    EXPECT_EQ(names, (std::set<std::string>{"Flatbed.icm", otherTarget.filename().string(), live->filename().string(),
                                             link.filename().string(), "kept"}));
    EXPECT_EQ(testing::SlurpFile(dir / "kept"), "not ours");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tqx::base
