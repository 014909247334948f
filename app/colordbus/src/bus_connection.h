// One private connection to the system bus for one registration, and the
// calls on colord over it. Every blocking step takes what is left of one
// deadline: each call is given the time that remains, and a watchdog cancels
// whatever still waits when the deadline passes (connecting and the bus's
// greeting have no timeout of their own).
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "colordbus/scanner_registration.h"

namespace tqx::colordbus {

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Why a step failed: how the registration ends, the name of colord's error
// (empty when the failure was not colord's answer) and the text.
struct BusFailure {
    RegistrationStatus status = RegistrationStatus::Unreachable;
    std::string remoteError;
    std::string text;
};

class BusConnection {
public:
    explicit BusConnection(std::chrono::milliseconds budget);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    bool Open();

    // A method of colord's object at path, with parameters (a floating
    // reference, consumed) and file descriptors to pass. The reply, of
    // replyType; nullptr when the call failed, with Failure() saying why.
    Variant Call(const std::string& path, const char* interface, const char* method, GVariant* parameters,
                 const char* replyType, GUnixFDList* fds = nullptr);

    const BusFailure& Failure() const { return failure_; }
    // The last call failed with colord's error of that name.
    bool FailedWith(const char* remoteError) const { return failure_.remoteError == remoteError; }

private:
    void Fail(GError* error, RegistrationStatus otherwise);
    int RemainingMilliseconds() const;
    void Watch();

    const std::chrono::steady_clock::time_point deadline_;
    GCancellable* const cancellable_;
    GDBusConnection* connection_ = nullptr;
    BusFailure failure_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watchdog_;  // last: it watches the members above
};

// A string of a dictionary of properties ("a{sv}"); "" when it has none.
std::string StringProperty(GVariant* properties, const char* key);

}  // namespace tqx::colordbus
