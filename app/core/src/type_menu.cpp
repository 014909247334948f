/*
 * Builds the target-type menu for one media from the reference-file catalogue and tracks whether a
 * listed entry or a custom file is in use. BuildCatalogue must run before Build. Build lays out a
 * select-file item, the catalogue groups and a second select-file item, then restores the stored
 * index. ChooseEntry and AcceptCustomFile switch the choice afterwards, and StoreTypeIndex writes
 * it back. Custom-file state (last path, shown name, active flag) lives in arrays indexed by
 * MediaSlot(), so each slot keeps its own. ReferencePath, CompanionPath and the Kodak flag follow
 * whichever choice is current.
 */
#include "core/type_menu.h"

#include <algorithm>

#include "engine/reference/reference_data.h"
#include "base/program_paths.h"
#include "base/settings_file.h"
#include "settings_keys.h"
#include "base/string_table.h"

namespace tqx::core {
namespace {

constexpr size_t kCheckedTextLimit = 63;

TypeMenuItem Separator() {
    TypeMenuItem item;
    item.separator = true;
    return item;
}

}  // namespace

// Each media keeps its own stored index: reflective, film on a small transparency area, or other
// film.
const char* TypeMenu::TypeKey(Media media) {
    if (media.reflective) return settings::kReflectiveType;
    return media.smallTransparencyArea ? settings::kSmallFilmType : settings::kFilmType;
}

void TypeMenu::BuildCatalogue(const std::filesystem::path& dataDirectory, Media media, bool atStartUp,
                              const std::filesystem::path& userReferenceFolder) {
    // Kept for CompanionPath, which places a custom file's companion under this directory.
    dataDirectory_ = dataDirectory;
    catalogue_.Build({dataDirectory, media.reflective, media.smallTransparencyArea, atStartUp, userReferenceFolder});
}

void TypeMenu::BuildCatalogue(const base::ProgramPaths& paths, Media media, bool atStartUp) {
    BuildCatalogue(paths.DataDirectory(), media, atStartUp, paths.UserReferenceFolder());
}

std::string TypeMenu::SelectFileText() const {
    std::string text = base::StringOrEmpty(base::text::kSelectTargetFile);
    const std::string& name = storedName_[MediaSlot()];
    if (!name.empty()) text += " (" + name + ")";
    return text;
}

void TypeMenu::Build(Media media, const std::filesystem::path& settingsFile) {
    // Set first, because StoreTypeIndex and AcceptCustomFile later read the media of the last
    // Build.
    media_ = media;
    items_.clear();
    listed_.clear();
    items_.push_back({false, kSelectTargetFileCommand, SelectFileText(), false});
    items_.push_back(Separator());
    const TargetCatalogue::Groups groups = catalogue_.ForMedia(media.reflective, media.smallTransparencyArea);
    auto add = [&](const std::vector<CatalogueEntry>& group) {
        for (const CatalogueEntry& entry : group) {
            // Once kMaxTypeEntries are listed, later entries of either group are dropped, though
            // the separator before the second group is still added.
            if (static_cast<int>(listed_.size()) >= kMaxTypeEntries) return;
            // Commands run contiguously from kTypeCommandBase, so ChooseEntry recovers the listed_
            // index by subtraction; e.g. the third entry gets kTypeCommandBase + 2.
            const int command = kTypeCommandBase + static_cast<int>(listed_.size());
            items_.push_back({false, command, entry.name, listed_.empty()});
            listed_.push_back(entry);
        }
    };
    add(groups.first);
    if (!groups.second.empty()) {
        items_.push_back(Separator());
        add(groups.second);
    }
    items_.push_back(Separator());
    items_.push_back({false, kSelectTargetFileCommand, SelectFileText(), false});

    typeIndex_ = base::ReadProfileInt(settingsFile, settings::kTarget, TypeKey(media));
    // A stored index outside the current list falls back to 0; with an empty list EntryAt(0) then
    // finds nothing and ReferencePath is empty.
    if (typeIndex_ < 0 || typeIndex_ >= static_cast<int>(listed_.size())) typeIndex_ = 0;
    // The custom file in use follows the media: that media's last accepted
    // file while its custom choice is active, else none.
    currentCustomPath_ = customActive_[MediaSlot()] ? lastCustomPath_[MediaSlot()] : std::filesystem::path();
    UpdateKodakFlag();
}

base::Status TypeMenu::StoreTypeIndex(const std::filesystem::path& settingsFile) const {
    return base::WriteProfileString(settingsFile, settings::kTarget, TypeKey(media_), std::to_string(typeIndex_));
}

void TypeMenu::RemoveFirstSelectFileItem() {
    auto first = std::find_if(items_.begin(), items_.end(),
                              [](const TypeMenuItem& i) { return i.command == kSelectTargetFileCommand; });
    if (first != items_.end()) items_.erase(first);
}

bool TypeMenu::ChooseEntry(int command) {
    const int index = command - kTypeCommandBase;
    if (index < 0 || index >= static_cast<int>(listed_.size())) return false;
    typeIndex_ = index;
    currentCustomPath_.clear();
    // Leaving a custom choice swaps the select-file item that showed the file name for a plain one
    // at the end, so the menu still holds two such items.
    if (customActive_[MediaSlot()]) {
        RemoveFirstSelectFileItem();
        items_.push_back({false, kSelectTargetFileCommand, base::StringOrEmpty(base::text::kSelectTargetFile), false});
        customActive_[MediaSlot()] = false;
    }
    storedName_[MediaSlot()].clear();
    UpdateKodakFlag();
    return true;
}

base::Status TypeMenu::AcceptCustomFile(const std::filesystem::path& file) {
    // A file the engine rejects leaves every choice as it was and only returns the status.
    if (base::Result<engine::TargetDataSummary> usable =
            engine::CheckCustomTargetFile(file.string(), !media_.reflective);
        !usable)
        return usable.GetStatus();
    currentCustomPath_ = file;
    lastCustomPath_[MediaSlot()] = file;
    storedName_[MediaSlot()] = file.filename().string();
    RemoveFirstSelectFileItem();
    items_.push_back({false, kSelectTargetFileCommand, SelectFileText(), false});
    customActive_[MediaSlot()] = true;
    UpdateKodakFlag();
    return {};
}

int TypeMenu::CheckedCommand() const {
    if (customActive_[MediaSlot()]) return kSelectTargetFileCommand;
    return listed_.empty() ? 0 : kTypeCommandBase + typeIndex_;
}

std::string TypeMenu::ButtonCaption() const {
    // An accepted custom file moves its entry to the end of the menu, behind
    // the entry of the file accepted before it: the caption names the one in
    // use, not the first of the command.
    if (CustomActive()) return SelectFileText();
    const int checked = CheckedCommand();
    for (const TypeMenuItem& item : items_)
        if (!item.separator && item.command == checked) return item.text;
    return {};
}

std::string TypeMenu::CheckedText() const {
    std::string text = ButtonCaption();
    if (text.size() > kCheckedTextLimit) text.resize(kCheckedTextLimit);
    return text;
}

const CatalogueEntry* TypeMenu::EntryAt(int index) const {
    if (index < 0 || index >= static_cast<int>(listed_.size())) return nullptr;
    return &listed_[static_cast<size_t>(index)];
}

std::filesystem::path TypeMenu::ReferencePath() const {
    if (!currentCustomPath_.empty()) return currentCustomPath_;
    const CatalogueEntry* entry = EntryAt(typeIndex_);
    return entry ? entry->path : std::filesystem::path();
}

std::filesystem::path TypeMenu::CompanionPath() const {
    if (!currentCustomPath_.empty()) {
        std::string name = currentCustomPath_.filename().string();
        // A name without a dot keeps its whole length because rfind gives npos; e.g. a custom
        // "Lot7.Q60" gives the data directory's TDF/Lot7.tdf.
        name = name.substr(0, std::min(name.size(), name.rfind('.')));
        return dataDirectory_ / "TDF" / (name + ".tdf");
    }
    // A catalogue entry is its own companion, the same path ReferencePath gives.
    const CatalogueEntry* entry = EntryAt(typeIndex_);
    return entry ? entry->path : std::filesystem::path();
}

void TypeMenu::UpdateKodakFlag() {
    const std::filesystem::path reference = ReferencePath();
    // With no reference in use the previous flag is kept; otherwise the engine gets the previous
    // value along with the path.
    if (!reference.empty()) kodakTarget_ = tqx::engine::UpdateKodakFlag(reference.string(), kodakTarget_);
}

}  // namespace tqx::core
