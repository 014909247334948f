#include "colour_profile.h"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include "colord_names.h"

namespace tqx::colordbus {
namespace {

// The profile object of an id or of a file name; path stays empty when
// colord has none.
bool FindProfile(BusConnection& bus, const char* method, const std::string& key, std::string& path) {
    Variant reply = bus.Call(names::kManagerPath, names::kManager, method, g_variant_new("(s)", key.c_str()), "(o)");
    if (reply) {
        const gchar* found = nullptr;
        g_variant_get(reply.get(), "(&o)", &found);
        path = found;
    }
    return reply || bus.FailedWith(names::kErrorNotFound);
}

// A profile of ours for what the file held before describes bytes that are
// gone: it leaves colord (and every device) before the new one comes. Only
// our own user's objects are touched, and a failure here is no failure of
// the registration.
void DropStaleProfile(BusConnection& bus, const std::string& file, const std::string& id) {
    std::string stale;
    if (!FindProfile(bus, "FindProfileByFilename", file, stale) || stale.empty()) return;
    Variant reply = bus.Call(stale, names::kProperties, "GetAll", g_variant_new("(s)", names::kProfile), "(a{sv})");
    if (!reply) return;
    Variant properties(g_variant_get_child_value(reply.get(), 0));
    guint32 owner = 0;
    const bool ours = g_variant_lookup(properties.get(), names::kOwner, "u", &owner) && owner == getuid();
    if (ours && StringProperty(properties.get(), names::kProfileId) != id)
        bus.Call(names::kManagerPath, names::kManager, "DeleteProfile", g_variant_new("(o)", stale.c_str()), "()");
}

bool CreateProfile(BusConnection& bus, const std::string& file, const std::string& id, int fd, std::string& path) {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&properties, "{ss}", names::kFilename, file.c_str());
    // colord reads the file from a copy of fd; without one (no descriptor
    // left to copy it to) it opens the file by its name.
    GUnixFDList* fds = g_unix_fd_list_new();
    const int handle = g_unix_fd_list_append(fds, fd, nullptr);
    Variant reply = bus.Call(names::kManagerPath, names::kManager, "CreateProfileWithFd",
                             g_variant_new("(ssh@a{ss})", id.c_str(), names::kScopeNormal, handle < 0 ? 0 : handle,
                                           g_variant_builder_end(&properties)),
                             "(o)", handle < 0 ? nullptr : fds);
    g_object_unref(fds);
    if (!reply) return false;
    const gchar* created = nullptr;
    g_variant_get(reply.get(), "(&o)", &created);
    path = created;
    return true;
}

}  // namespace

std::string ProfileIdOf(const std::string& bytes) {
    gchar* md5 = g_compute_checksum_for_data(G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(bytes.data()),
                                             bytes.size());
    std::string id = std::string(names::kProfileIdPrefix) + md5;
    g_free(md5);
    return id;
}

bool RegisterProfileFile(BusConnection& bus, const std::filesystem::path& file, const std::string& bytes, int fd,
                         std::string& path) {
    const std::string id = ProfileIdOf(bytes);
    path.clear();
    if (!FindProfile(bus, "FindProfileById", id, path) || !path.empty()) return !path.empty();
    DropStaleProfile(bus, file.string(), id);
    if (CreateProfile(bus, file.string(), id, fd, path)) return true;
    // The desktop's session helper saw the new file first.
    return bus.FailedWith(names::kErrorAlreadyExists) && FindProfile(bus, "FindProfileById", id, path) &&
           !path.empty();
}

}  // namespace tqx::colordbus
