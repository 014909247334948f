/*
 * Opens one private connection to the system bus and runs blocking colord calls over it, all
 * bounded by one deadline fixed at construction. The constructor starts a watchdog thread that
 * waits on stop_ until that deadline, and cancels the shared cancellable_ if the deadline comes
 * before the destructor sets stopping_. Every GIO call takes that cancellable, and Call also gets
 * the milliseconds still left as its timeout. Each failure goes through Fail, which sorts the
 * GError into timed out, unreachable or the caller's fallback status, and keeps colord's error
 * name and text in failure_ for Failure and FailedWith. Open must succeed first: a Call without a
 * connection, or after the deadline, fails without touching the bus.
 */
#include "bus_connection.h"

#include <gio/gunixfdlist.h>

#include "colord_names.h"

namespace tqx::colordbus {
namespace {

using Clock = std::chrono::steady_clock;

// A cancelled operation counts as a timeout because the only cancel of cancellable_ here is the
// watchdog's at the deadline.
bool TimedOut(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY);
}

// colord is not on the bus, or the bus went away.
bool Unreachable(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_DISCONNECTED) ||
           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED);
}

}  // namespace

// The budget counts from here, so Open and every later Call share it.
BusConnection::BusConnection(std::chrono::milliseconds budget)
    : deadline_(Clock::now() + budget), cancellable_(g_cancellable_new()), watchdog_([this] { Watch(); }) {}

BusConnection::~BusConnection() {
    {
        // stopping_ changes under the mutex, so the watchdog cannot test it and then miss the
        // notify before it starts waiting.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    // The join comes before the unrefs below, because until the watchdog has ended it may still be
    // cancelling cancellable_.
    watchdog_.join();
    if (connection_) {
        // Closing does not wait for a peer that no longer answers.
        g_dbus_connection_close(connection_, nullptr, nullptr, nullptr);
        g_object_unref(connection_);
    }
    g_object_unref(cancellable_);
}

void BusConnection::Watch() {
    std::unique_lock lock(mutex_);
    // wait_until returns false only when the deadline passed with stopping_ still false; an
    // earlier destructor wakes it with true and nothing is cancelled.
    if (!stop_.wait_until(lock, deadline_, [this] { return stopping_; })) g_cancellable_cancel(cancellable_);
}

int BusConnection::RemainingMilliseconds() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    // Clamped at zero, which Call takes as expired: a deadline 30 ms ago gives -30 and then 0, and
    // 0.6 ms left truncates to 0 as well.
    return left > 0 ? static_cast<int>(left) : 0;
}

bool BusConnection::Open() {
    GError* error = nullptr;
    // On failure address is null, connection_ stays null, and error is set for Fail below.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, cancellable_, &error);
    if (address) {
        // These flags make the connection authenticate as a client and register with the bus
        // before the sync call returns.
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        connection_ = g_dbus_connection_new_for_address_sync(address, flags, nullptr, cancellable_, &error);
        g_free(address);
    }
    if (!connection_) Fail(error, RegistrationStatus::Unreachable);
    return connection_ != nullptr;
}

Variant BusConnection::Call(const std::string& path, const char* interface, const char* method, GVariant* parameters,
                            const char* replyType, GUnixFDList* fds) {
    const int timeout = RemainingMilliseconds();
    // Nothing is sent, but the floating parameters are still sunk and dropped, so the consumed
    // reference promised to callers holds on this path too.
    if (!connection_ || timeout == 0) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        // With a connection, the only way here is the spent budget. Both strings are cleared, so
        // an earlier call's remote error cannot satisfy FailedWith.
        failure_ = {connection_ ? RegistrationStatus::TimedOut : RegistrationStatus::Unreachable, {}, {}};
        return nullptr;
    }
    GError* error = nullptr;
    // The reply must have replyType, and a reply of another type comes back as an error.
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        connection_, names::kService, path.c_str(), interface, method, parameters, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NONE, timeout, fds, nullptr, cancellable_, &error);
    // Refused is the fallback for any error that is neither a timeout nor unreachability, such as
    // colord's NotFound.
    if (!reply) Fail(error, RegistrationStatus::Refused);
    return Variant(reply);
}

void BusConnection::Fail(GError* error, RegistrationStatus otherwise) {
    failure_.status = TimedOut(error) ? RegistrationStatus::TimedOut
                      : Unreachable(error) ? RegistrationStatus::Unreachable
                                           : otherwise;
    // The remote error name is read before stripping, because stripping removes it from the
    // message.
    gchar* remote = g_dbus_error_get_remote_error(error);
    failure_.remoteError = remote ? remote : "";
    g_free(remote);
    g_dbus_error_strip_remote_error(error);
    failure_.text = error->message ? error->message : "";
    // Fail owns the error and frees it, so callers must not touch it afterwards.
    g_error_free(error);
}

std::string StringProperty(GVariant* properties, const char* key) {
    const gchar* value = nullptr;
    // The "&s" value points into properties and is copied into the returned string. A missing key,
    // a value that is not a string, or null properties all give "".
    return properties && g_variant_lookup(properties, key, "&s", &value) && value ? value : "";
}

}  // namespace tqx::colordbus
