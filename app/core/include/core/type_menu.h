// The Type menu of the main window as data, and the target choice behind it:
// the catalogue entries of the current media, the "Select Target Data
// File..." entries, the checked entry, the stored type index per media, the
// custom reference file, and the maker flag of the chosen file.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/target_catalogue.h"

namespace tqx::base {
struct ProgramPaths;
}  // namespace tqx::base

namespace tqx::core {

inline constexpr int kTypeCommandBase = 10000;
inline constexpr int kSelectTargetFileCommand = 10999;
inline constexpr int kMaxTypeEntries = kSelectTargetFileCommand - kTypeCommandBase;

struct TypeMenuItem {
    bool separator = false;
    int command = 0;
    std::string text;
    bool padToButton = false;  // the first catalogue entry: padded to the button's width
    friend bool operator==(const TypeMenuItem&, const TypeMenuItem&) = default;
};

class TypeMenu {
public:
    struct Media {
        bool reflective = true;
        bool smallTransparencyArea = false;
    };

    // Builds the catalogue (start-up, model change) from dataDirectory's Q60/
    // and the user's folder of reference files, when given. The media is the
    // one in use, which decides where the generic makers' files go.
    void BuildCatalogue(const std::filesystem::path& dataDirectory, Media media, bool atStartUp,
                        const std::filesystem::path& userReferenceFolder = {});
    // The same from the program's folders.
    void BuildCatalogue(const base::ProgramPaths& paths, Media media, bool atStartUp);

    // Fills the menu for the media and reads its stored type index; then the
    // maker flag follows the choice.
    void Build(Media media, const std::filesystem::path& settingsFile);

    // "Target"/<key of the current media> = the type index.
    base::Status StoreTypeIndex(const std::filesystem::path& settingsFile) const;

    // Command 10000 + n. False for a command that names no entry.
    bool ChooseEntry(int command);

    // "Select Target Data File...": the file the operator picked (the front
    // end shows the dialog; a cancel never reaches here). A refused file
    // (2013, 2012) keeps the previous choice.
    base::Status AcceptCustomFile(const std::filesystem::path& file);

    const std::vector<TypeMenuItem>& Items() const { return items_; }
    int CheckedCommand() const;
    std::string ButtonCaption() const;
    // The path the file dialog starts from for the current media.
    const std::filesystem::path& LastCustomPath() const { return lastCustomPath_[MediaSlot()]; }

    int TypeIndex() const { return typeIndex_; }
    bool CustomActive() const { return customActive_[MediaSlot()]; }
    bool KodakTarget() const { return kodakTarget_; }
    const TargetCatalogue& Catalogue() const { return catalogue_; }

    // The reference data file of the choice (empty: none), and its companion:
    // the file itself for a catalogue entry, TDF/<name>.tdf for a custom one.
    std::filesystem::path ReferencePath() const;
    std::filesystem::path CompanionPath() const;
    // The text of the checked entry as the windows read it (at most 63 bytes).
    std::string CheckedText() const;

    // The settings key of a media.
    static const char* TypeKey(Media media);

private:
    size_t MediaSlot() const { return media_.reflective ? 0 : 1; }
    std::string SelectFileText() const;
    const CatalogueEntry* EntryAt(int index) const;
    void UpdateKodakFlag();
    void RemoveFirstSelectFileItem();

    std::filesystem::path dataDirectory_;  // whose TDF/ holds the companions of custom files
    TargetCatalogue catalogue_;
    std::vector<CatalogueEntry> listed_;  // the catalogue entries of the menu, in command order
    std::vector<TypeMenuItem> items_;
    Media media_;
    int typeIndex_ = 0;
    std::array<bool, 2> customActive_{};
    std::array<std::filesystem::path, 2> lastCustomPath_;
    std::array<std::string, 2> storedName_;
    std::filesystem::path currentCustomPath_;
    bool kodakTarget_ = true;
};

}  // namespace tqx::core
