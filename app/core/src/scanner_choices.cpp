/*
 * Keeps the Model and Media menus and the scanner object's selection in step. FillModelMenu probes
 * every edition and device and makes one entry per device, or two for an older-generation device
 * with more than one optical mode. It picks the entry that matches the saved model and selects it
 * on the scanner. FillMediaMenu then offers reflective and film as the device allows. ChangeModel,
 * ChangeMedia and ReselectCurrent move the selection later. WriteSettings saves the media and the
 * model code, with the second mode folded into the saved model number.
 */
#include "core/scanner_choices.h"

#include <cstdio>

#include "scanhost_protocol.h"
#include "scanner/cscan.h"
#include "scanner/driver_editions.h"
#include "base/settings_file.h"
#include "settings_keys.h"
#include "base/string_table.h"

namespace tqx::core {
namespace {

// A film area smaller than 5 by 4 inches counts as small.
constexpr uint16_t kSmallAreaWidth = 5000;   // thousandths of an inch
constexpr uint16_t kSmallAreaHeight = 4000;
// The saved model keeps the code in the low 8 bits and marks the second mode with bits 8–15. For
// example, 298 reads as code 42 (298 & 0xFF) in the second mode (298 & 0xFF00 is 256).
constexpr int kSavedCodeMask = 0xFF;
constexpr int kSavedModeMask = 0xFF00;
constexpr int kSecondModeValue = 256;

std::string WithResolution(const std::string& name, int dpi) {
    char suffix[32];
    // For example, "Scanner X" at 2400 gives "Scanner X, 2400 dpi".
    std::snprintf(suffix, sizeof suffix, ", %d dpi", dpi);
    return name + suffix;
}

}  // namespace

bool IsSmallTransparencyArea(bool transparency, uint16_t bedWidth, uint16_t bedHeight) {
    // Both limits are strict: a 4500 × 3800 film bed is small, but 5000 × 3800 is not.
    return transparency && bedWidth < kSmallAreaWidth && bedHeight < kSmallAreaHeight;
}

bool ScannerChoices::SelectEntry(const ModelEntry& entry, scanner::CScan& scanner) {
    // The slot is bound, then the device selected, then the mode set; only after that are the
    // model code and bed read from the scanner. If the first two fail, nothing here changes.
    if (!scanner.BindScannerSlot(entry.edition) || !scanner.SelectDevice(entry.device, false).Ok()) return false;
    scanner.SetOpticalMode(entry.mode);
    modelCode_ = scanner.ModelCode();
    smallTransparencyArea_ =
        IsSmallTransparencyArea(scanner.SupportsTransparency(), scanner.BedWidth(), scanner.BedHeight());
    return true;
}

bool ScannerChoices::FillModelMenu(scanner::CScan& scanner, const std::filesystem::path& settingsFile) {
    models_.clear();
    checkedModel_ = -1;
    const int saved = base::ReadProfileInt(settingsFile, settings::kLastScanner, settings::kModel);
    const int savedCode = saved & kSavedCodeMask;
    const bool savedSecondMode = (saved & kSavedModeMask) != 0;
    // With no saved match, the first entry is used.
    int chosen = 0;
    for (int edition = 0; edition < scanner::kEditionCount; ++edition) {
        // Devices are walked from the highest index down, and the menu lists them in that order.
        for (int device = scanhost::kMaxDevices - 1; device >= 0; --device) {
            if (!scanner.ProbeDevice(edition, device)) continue;
            const std::string name = scanner.DeviceName(device);
            const bool twoModes = !scanner.NewDriverGeneration() && scanner.OpticalModes() > 1;
            for (int mode = 0; mode < (twoModes ? 2 : 1); ++mode) {
                ModelEntry entry;
                // Commands run on from the base in menu order, so ChangeModel gets the index back
                // by subtraction.
                entry.command = kModelCommandBase + static_cast<int>(models_.size());
                entry.caption = twoModes ? WithResolution(name, scanner.ModeResolution(mode)) : name;
                entry.edition = edition;
                entry.device = device;
                entry.mode = mode;
                entry.modelCode = scanner.ModelCode();
                // A code above 255 never equals the saved low 8 bits.
                if (entry.modelCode == savedCode && (mode == 1) == (savedSecondMode && twoModes))
                    chosen = static_cast<int>(models_.size());
                models_.push_back(entry);
            }
        }
    }
    if (models_.empty()) return false;
    checkedModel_ = chosen;
    // checkedModel_ is set even if selecting it on the scanner then fails.
    return SelectEntry(models_[static_cast<size_t>(chosen)], scanner);
}

base::Status ScannerChoices::FillMediaMenu(const scanner::CScan& scanner, const std::filesystem::path& settingsFile,
                                           bool keepCurrent) {
    media_.clear();
    checkedMedia_ = -1;
    // Reflective, when offered, comes first, and commands are numbered from the media base in that
    // order.
    if (scanner.SupportsReflective())
        media_.push_back(
            {kMediaCommandBase + static_cast<int>(media_.size()), base::StringOrEmpty(base::text::kReflective), false});
    if (scanner.SupportsTransparency())
        media_.push_back({kMediaCommandBase + static_cast<int>(media_.size()),
                          base::StringOrEmpty(base::text::kPositiveFilm), true});
    if (media_.empty()) return base::Message(base::msg::kSlideHolderNotReady);
    // keepCurrent keeps the kind now chosen; otherwise a saved 1 means film. ChooseMedia falls
    // back to the first entry.
    ChooseMedia(keepCurrent ? !reflective_
                            : base::ReadProfileInt(settingsFile, settings::kLastScanner, settings::kMedia) == 1);
    return {};
}

// The entry of that media when the menu has one, else the first.
void ScannerChoices::ChooseMedia(bool film) {
    // Callers only call this with at least one media entry; with no match, the first entry is
    // used.
    checkedMedia_ = 0;
    for (size_t i = 0; i < media_.size(); ++i)
        if (media_[i].film == film) checkedMedia_ = static_cast<int>(i);
    reflective_ = !media_[static_cast<size_t>(checkedMedia_)].film;
}

void ScannerChoices::FillWithoutScanner(const std::filesystem::path& settingsFile) {
    *this = ScannerChoices{};
    media_.push_back({kMediaCommandBase, base::StringOrEmpty(base::text::kReflective), false});
    media_.push_back({kMediaCommandBase + 1, base::StringOrEmpty(base::text::kPositiveFilm), true});
    ChooseMedia(base::ReadProfileInt(settingsFile, settings::kLastScanner, settings::kMedia) == 1);
}

bool ScannerChoices::ReselectCurrent(scanner::CScan& scanner) {
    const ModelEntry* current = CurrentModel();
    return current && SelectEntry(*current, scanner);
}

base::Status ScannerChoices::ChangeModel(int command, scanner::CScan& scanner) {
    const int index = command - kModelCommandBase;
    // An unknown command or the entry already chosen fails without changing anything.
    if (index < 0 || index >= static_cast<int>(models_.size()) || index == checkedModel_) return base::Message();
    if (!SelectEntry(models_[static_cast<size_t>(index)], scanner)) {
        // The old scanner stays the selected one, in the scanner object too.
        if (const ModelEntry* current = CurrentModel()) SelectEntry(*current, scanner);
        return base::Message();
    }
    checkedModel_ = index;
    base::Status changed;
    // The media menu is rebuilt for the new device, keeping film or reflective. The empty settings
    // path is not read when keepCurrent is set. A media failure is only a notice.
    if (base::Status media = FillMediaMenu(scanner, {}, true); !media) changed.AddNotice(media.Failure());
    return changed;
}

bool ScannerChoices::ChangeMedia(int command) {
    const int index = command - kMediaCommandBase;
    // Returns false for an unknown command or the entry already chosen.
    if (index < 0 || index >= static_cast<int>(media_.size()) || index == checkedMedia_) return false;
    checkedMedia_ = index;
    reflective_ = !media_[static_cast<size_t>(index)].film;
    return true;
}

base::Status ScannerChoices::WriteSettings(const std::filesystem::path& settingsFile) const {
    const ModelEntry* current = CurrentModel();
    // Without a chosen scanner (no scanner answered, a run from a scan file)
    // there is no choice to keep: the saved one stays.
    if (!current) return {};
    int model = modelCode_;
    // For example, code 42 in the second mode is saved as 42 + 256 = 298.
    if (current->mode == 1) model = (modelCode_ & kSavedCodeMask) + kSecondModeValue;
    base::Status media =
        base::WriteProfileString(settingsFile, settings::kLastScanner, settings::kMedia, reflective_ ? "0" : "1");
    if (!media) return media;
    return base::WriteProfileString(settingsFile, settings::kLastScanner, settings::kModel, std::to_string(model));
}

// Only the flag changes; the checked media entry stays as it was.
void ScannerChoices::ForceMedia(bool film) { reflective_ = !film; }

const ModelEntry* ScannerChoices::CurrentModel() const {
    if (checkedModel_ < 0 || checkedModel_ >= static_cast<int>(models_.size())) return nullptr;
    return &models_[static_cast<size_t>(checkedModel_)];
}

std::string ScannerChoices::ModelCaption() const {
    const ModelEntry* current = CurrentModel();
    return current ? current->caption : std::string();
}

std::string ScannerChoices::MediaCaption() const {
    if (checkedMedia_ < 0 || checkedMedia_ >= static_cast<int>(media_.size())) return {};
    return media_[static_cast<size_t>(checkedMedia_)].caption;
}

std::filesystem::path ScannerChoices::TonalFolder(const scanner::DriverEditions& editions) const {
    const ModelEntry* current = CurrentModel();
    // Without a chosen model, the Alpha edition's folder is used.
    return editions.TonalFolderFor(current ? current->edition : scanner::kEditionAlpha);
}

}  // namespace tqx::core
