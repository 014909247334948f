// The real colord daemon on a private bus, for one test: a dbus-daemon of its
// own on a socket in a temporary folder (never the machine's system bus), and
// colord in a private mount namespace whose /var/lib/colord is a folder of
// the test's, so the machine's colord state is never read or written. colord
// spawns its SANE helper with the test's SANE configuration (no device but
// SANE's test backend is ever asked). Every process started here runs in a process group of its own
// that Stop() ends, and dies with the test process if that dies first.
#pragma once

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"

namespace tqx::testing {

namespace fs = std::filesystem;

inline constexpr const char* kColordService = "org.freedesktop.ColorManager";
inline constexpr auto kColordStartLimit = std::chrono::seconds(20);

// A bus that lets everyone do everything: only this test's processes are on it.
inline constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";

class PrivateColord {
public:
    // root: the test's folder; saneConfig: the SANE configuration colord's
    // SANE helper is to use.
    PrivateColord(const fs::path& root, const fs::path& saneConfig) : root_(root), saneConfig_(saneConfig) {}
    ~PrivateColord() { Stop(); }
    PrivateColord(const PrivateColord&) = delete;
    PrivateColord& operator=(const PrivateColord&) = delete;

    // Empty when colord answers on the private bus; else why it could not be
    // started (the test then skips).
    std::string Start() {
        for (const char* tool : {"/usr/bin/dbus-daemon", "/usr/bin/unshare", "/usr/bin/colormgr"})
            if (access(tool, X_OK) != 0) return std::string(tool) + " is not installed";
        const fs::path colord = ColordProgram();
        if (colord.empty()) return "the colord daemon is not installed";
        if (!fs::is_directory("/var/lib/colord")) return "/var/lib/colord, colord's state folder, is missing";
        if (geteuid() != 0) return "a private mount namespace for colord needs root";
        fs::create_directories(State());
        std::string config = kBusConfig;
        config.replace(config.find("@SOCKET@"), 8, Socket().string());
        std::ofstream(root_ / "bus.conf") << config;

        const std::string configFile = "--config-file=" + (root_ / "bus.conf").string();
        bus_ = Spawn({"/usr/bin/dbus-daemon", "--nofork", "--nopidfile", configFile}, root_ / "bus.log");
        if (!WaitFor([this] { return fs::exists(Socket()); }, bus_))
            return "the private dbus-daemon did not start: " + SlurpFile(root_ / "bus.log");
        // unshare without --fork: the shell and then colord keep the pid.
        colord_ = Spawn({"/usr/bin/unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                         "mount --bind \"$0\" /var/lib/colord && exec \"$1\" --verbose", State().string(),
                         colord.string()},
                        root_ / "colord.log");
        if (!WaitFor([this] { return ColordOnBus(); }, colord_))
            return "colord did not start on the private bus (no private mount namespace here?): " +
                   SlurpFile(root_ / "colord.log");
        return {};
    }

    // Ends colord (with the helpers it spawned) and the bus.
    void Stop() {
        for (pid_t* pid : {&colord_, &bus_}) End(*pid);
    }

    // "NAME=value ..." for programs that are to use the private bus.
    std::string Environment() const { return "LC_ALL=C DBUS_SYSTEM_BUS_ADDRESS=" + Address(); }
    std::string Address() const { return "unix:path=" + Socket().string(); }

    CliRun Colormgr(const std::string& arguments) const {
        return RunProgram("/usr/bin/colormgr", arguments, Environment());
    }

private:
    fs::path Socket() const { return root_ / "bus"; }
    fs::path State() const { return root_ / "colord-state"; }

    static fs::path ColordProgram() {
        for (const char* candidate : {"/usr/libexec/colord", "/usr/lib/colord/colord"})
            if (access(candidate, X_OK) == 0) return candidate;
        return {};
    }

    pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) const {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            if (variable.rfind("DBUS_SYSTEM_BUS_ADDRESS=", 0) != 0 && variable.rfind("SANE_CONFIG_DIR=", 0) != 0)
                environment.push_back(variable);
        }
        environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + Address());
        environment.push_back("SANE_CONFIG_DIR=" + saneConfig_.string());
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string logPath = log.string();
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // A group of its own, ended as one, and gone with the test.
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (pid > 0) setpgid(pid, pid);
        return pid;
    }

    // Polls until ready() or the process ends or the time runs out.
    static bool WaitFor(const std::function<bool()>& ready, pid_t pid) {
        const auto limit = std::chrono::steady_clock::now() + kColordStartLimit;
        while (std::chrono::steady_clock::now() < limit) {
            if (ready()) return true;
            if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool ColordOnBus() const {
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            Address().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!bus) return false;
        GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "NameHasOwner",
                                                      g_variant_new("(s)", kColordService), G_VARIANT_TYPE("(b)"),
                                                      G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        return owned;
    }

    // SIGTERM to the group, SIGKILL when it has not ended within two seconds.
    static void End(pid_t& pid) {
        if (pid <= 0) return;
        kill(-pid, SIGTERM);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(-pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(-pid, SIGKILL);  // a helper of the group that outlived its parent
        pid = 0;
    }

    fs::path root_;
    fs::path saneConfig_;
    pid_t bus_ = 0;
    pid_t colord_ = 0;
};

}  // namespace tqx::testing
