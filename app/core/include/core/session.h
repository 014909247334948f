// What one run of the program holds between its windows' steps: the scanner
// and media choices, the target choice, the scanned image with its marks, the
// measurement and gray-scale tables, and the last profile made. Every front
// end drives the same steps through it; the windows only show its state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/planes/image_file.h"
#include "engine/reference/patch_tables.h"
#include "engine/creation/profile_creation.h"
#include "engine/creation/scanner_identity.h"
#include "engine/planes/target_image.h"
#include "engine/planes/view_rect.h"
#include "base/program_paths.h"
#include "core/scanner_choices.h"
#include "core/type_menu.h"

namespace tqx {

class CScan;
class Operator;
struct DriverEditions;
struct ProfiledScanner;

class Session {
public:
    Session(const ProgramPaths& paths, Operator& op);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What the application bound for the session; either may be absent
    // (tqx-cli makes profiles from files without a scanner).
    void Attach(CScan* scanner, VtxCreatInputProfileFn builder, const DriverEditions* editions);

    // ---- the main window's choices
    // Fills the Model and Media menus and builds the catalogue and the Type
    // menu (the main window's initialisation, and after a rescan).
    void FillMenus(bool atStartUp);
    // A Model, Media or Type menu command. False when nothing changed.
    bool ChooseModel(int command);
    bool ChooseMedia(int command);
    bool ChooseType(int command);
    bool ChooseCustomTarget(const std::filesystem::path& file);
    // The Media menu's entry of that media, chosen as the operator would;
    // false when the scanner offers none.
    bool SelectMedia(bool film);
    // The media whatever the scanner offers (a profile from a scan file).
    void ForceMedia(bool film);
    // The Target type index and the Last Scanner values into TQX.ini.
    bool WriteSettings() const;

    ScannerChoices& Choices() { return choices_; }
    const ScannerChoices& Choices() const { return choices_; }
    TypeMenu& Types() { return types_; }
    const TypeMenu& Types() const { return types_; }
    bool film() const { return choices_.film(); }

    // ---- step 1: the scanner's preview and scan, or a scan from a file
    bool Preview(const ViewRect& picture, RasterImage& preview);
    bool Scan(const ViewRect& frame, const ViewRect& picture);
    bool OpenScan(const std::filesystem::path& file);
    // Goto Step1: the scanned image and its marks are gone.
    void DiscardScan();

    // ---- step 2
    TargetImage& Image() { return image_; }
    const TargetImage& Image() const { return image_; }
    void SetMarks(const RegistrationMarks& marks) { image_.marks = marks; }

    // ---- step 3: PrepareCreation, then the save dialog (the front end's),
    // then BuildProfiles.
    ScannerIdentity Identity() const;
    // A scanner named on the command line instead of the selected one.
    void SetIdentity(const ScannerIdentity& identity) { identity_ = identity; }
    // A driver edition folder named on the command line for the tonal files.
    void SetTonalFolder(const std::filesystem::path& folder) { tonalFolder_ = folder; }
    // A reference file named on the command line instead of the Type menu's.
    void SetTargetFile(const std::filesystem::path& file) { targetFile_ = file; }
    std::filesystem::path TargetFile() const;
    ProfileCreationJob CreationJob();
    PreparedCreation PrepareCreation();
    CreationResult BuildProfiles(PreparedCreation& prepared, const SaveProfileAnswer& answer);
    const CreationResult& LastResult() const { return lastResult_; }
    // Whether a profile pair made is followed by making the main profile the
    // scanner's default in colord (tqx-cli --no-colord turns it off).
    void SetColordRegistration(bool on) { colordRegistration_ = on; }
    // Why the last creation's main profile is not the default in colord;
    // empty when it is, or when it was not tried. A warning, not a failure.
    const std::string& ColordWarning() const { return colordWarning_; }

    MeasurementTable& Measurements() { return measurements_; }
    NeutralTable& Neutrals() { return neutrals_; }

    // Not the generic scanner (a scanner of the maker's driver editions, one
    // named on the command line, or none): only then are the tone and colour
    // files written.
    bool MakersScannerSelected() const;

    // The tone and colour files of the last creation (empty when not written).
    const std::filesystem::path& ToneFile() const { return toneFile_; }
    const std::filesystem::path& ColourFile() const { return colourFile_; }

private:
    TypeMenu::Media CurrentMedia() const;
    ProfiledScanner Profiled() const;
    void RebuildTypeMenu();
    bool WriteTonalFiles(int entryCount);

    const ProgramPaths& paths_;
    Operator& op_;
    CScan* scanner_ = nullptr;
    VtxCreatInputProfileFn builder_ = nullptr;
    const DriverEditions* editions_ = nullptr;

    ScannerChoices choices_;
    TypeMenu types_;
    TargetImage image_;
    MeasurementTable measurements_{};
    NeutralTable neutrals_{};
    CreationResult lastResult_;
    std::optional<ScannerIdentity> identity_;
    std::filesystem::path targetFile_;
    std::filesystem::path tonalFolder_;
    bool kodakTarget_ = true;
    std::filesystem::path toneFile_, colourFile_;
    bool colordRegistration_ = true;
    std::string colordWarning_;
};

}  // namespace tqx
