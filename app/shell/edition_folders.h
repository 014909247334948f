// The install folders of the driver editions that are installed and usable,
// in edition order (Alpha, Beta, Gamma, Delta). Start-up fills the
// process-wide set from the registry; tests and tqx-cli fill it directly.
// The tonal files are written below the selected edition's folder and copied
// into every known one.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

namespace tqx {

inline constexpr int kEditionSlots = 4;

class EditionFolders {
public:
    // An empty path marks the edition as not installed. Indexes outside 0-3
    // are ignored.
    void Set(int edition, const std::filesystem::path& installFolder);
    void Clear();

    // The edition's install folder, empty when it is not known.
    const std::filesystem::path& Folder(int edition) const;

    // Every known folder, in edition order.
    std::vector<std::filesystem::path> Known() const;

private:
    std::array<std::filesystem::path, kEditionSlots> folders_;
};

EditionFolders& InstalledEditionFolders();

}  // namespace tqx
