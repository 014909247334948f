// The Model and Media menus of the main window as data: which scanners and
// media the operator may choose, which entry is checked, the captions, and
// the rules that tie them to "TQX.ini". The front end renders the entries
// and forwards the chosen command id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace tqx::scanner {
class CScan;
struct DriverEditions;
}  // namespace tqx::scanner

namespace tqx::core {

inline constexpr int kModelCommandBase = 11000;
inline constexpr int kMediaCommandBase = 12000;

struct ModelEntry {
    int command = 0;       // 11000 + position
    std::string caption;   // the scanner's name, with ", %d dpi" for two-mode scanners
    int edition = 0;       // 0 Alpha .. 3 Delta: the scanner-manager slot
    int device = 0;        // 0-6
    int mode = 0;          // optical mode of a two-mode scanner
    uint16_t modelCode = 0;
};

struct MediaEntry {
    int command = 0;       // 12000 + position
    std::string caption;   // "Reflective" or "Positive Film"
    bool film = false;
};

class ScannerChoices {
public:
    // Fills the Model menu from every device of every edition (slots 0-3,
    // devices 6 down to 0), checks the entry of the saved "Model" value and
    // selects that scanner again in the scanner object. False when no
    // scanner answered.
    bool FillModelMenu(scanner::CScan& scanner, const std::filesystem::path& settingsFile);

    // Fills the Media menu for the selected scanner: the saved "Media" when it
    // is offered, else the first entry; keepCurrent keeps the media in use
    // instead (a model change). An empty menu disables "Start Profiling..."
    // and fails with message 2018.
    base::Status FillMediaMenu(const scanner::CScan& scanner, const std::filesystem::path& settingsFile,
                               bool keepCurrent = false);

    // No scanner in use (none found, or none of those found answered): an
    // empty Model menu, and a Media menu of both media, the saved one
    // chosen, for a profile of a target scanned elsewhere.
    void FillWithoutScanner(const std::filesystem::path& settingsFile);

    // The Model menu's scanner selected again in the scanner object, after
    // a search for scanners opened another; false when it does not answer.
    bool ReselectCurrent(scanner::CScan& scanner);
    // An entry's scanner (and mode) selected in the scanner object, without
    // checking the entry: false when it does not answer.
    bool SelectEntry(const ModelEntry& entry, scanner::CScan& scanner);

    // A Model menu command other than the current one: selects the new
    // scanner and rebuilds the Media menu, whose failure (2018) comes as a
    // notice. Fails without a word, nothing changed, when the new scanner
    // does not answer or the command is the current one.
    base::Status ChangeModel(int command, scanner::CScan& scanner);

    // A Media menu command other than the current one; false otherwise.
    bool ChangeMedia(int command);

    // "Last Scanner": "Model" (two-mode scanners in their second mode as the
    // low 8 bits of the code plus 256) and "Media"; nothing while no Model
    // entry is chosen.
    base::Status WriteSettings(const std::filesystem::path& settingsFile) const;

    // Only for a profile made from a file with a given scanner identity: the
    // media, whatever the scanner offers.
    void ForceMedia(bool film);

    const std::vector<ModelEntry>& Models() const { return models_; }
    const std::vector<MediaEntry>& Media() const { return media_; }
    int CheckedModel() const { return checkedModel_; }  // index into Models(), -1 none
    int CheckedMedia() const { return checkedMedia_; }  // index into Media(), -1 none
    const ModelEntry* CurrentModel() const;
    std::string ModelCaption() const;
    std::string MediaCaption() const;

    bool reflective() const { return reflective_; }
    bool film() const { return !reflective_; }
    // The position of the chosen media in the Media menu.
    int MediaIndex() const { return checkedMedia_ < 0 ? 0 : checkedMedia_; }
    bool StartProfilingEnabled() const { return !media_.empty(); }
    // Transparency scanning with a bed under 5000 x 4000 thousandths of an inch.
    bool SmallTransparencyArea() const { return smallTransparencyArea_; }
    // The scanner's model code, and the folder whose DCT/ takes its tonal files.
    uint16_t ModelCode() const { return modelCode_; }
    std::filesystem::path TonalFolder(const scanner::DriverEditions& editions) const;

private:
    void ChooseMedia(bool film);

    std::vector<ModelEntry> models_;
    std::vector<MediaEntry> media_;
    int checkedModel_ = -1;
    int checkedMedia_ = -1;
    bool reflective_ = true;
    bool smallTransparencyArea_ = false;
    uint16_t modelCode_ = 0;
};

// The small-transparency-area rule.
bool IsSmallTransparencyArea(bool transparency, uint16_t bedWidth, uint16_t bedHeight);

}  // namespace tqx::core
