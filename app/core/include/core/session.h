// What one run of the program holds between its windows' steps: the scanner
// and media choices, the target choice, the scanned image with its marks, the
// measurement and gray-scale tables, and the last profile made. Every front
// end drives the same steps through it; the windows only show its state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/planes/image_file.h"
#include "engine/reference/patch_tables.h"
#include "engine/creation/profile_creation.h"
#include "engine/creation/scanner_identity.h"
#include "engine/planes/target_image.h"
#include "base/geometry.h"
#include "base/program_paths.h"
#include "core/profiling_steps.h"
#include "core/scanner_choices.h"
#include "core/type_menu.h"

namespace tqx::scanner {
class CScan;
struct DriverEditions;
}  // namespace tqx::scanner

namespace tqx::core {

class Session {
public:
    explicit Session(const base::ProgramPaths& paths);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What the application bound for the session; either may be absent
    // (tqx-cli makes profiles from files without a scanner).
    void Attach(scanner::CScan* scanner, VtxCreatInputProfileFn builder, const scanner::DriverEditions* editions);

    // ---- the main window's choices
    // Fills the Model and Media menus and builds the catalogue and the Type
    // menu (the main window's initialisation, and after a rescan). A scanner
    // that offers no media fails with 2018; the menus are filled all the same.
    base::Status FillMenus(bool atStartUp);
    // The Model and Media menus alone. Without a scanner in use they are
    // those of no scanner (ScannerChoices::FillWithoutScanner); a scanner
    // object whose devices all stay silent fails with 2018 then.
    base::Status FillScannerMenus();
    // The Model menu's scanner in the scanner object again (a search for
    // scanners opens the first it finds).
    void ReselectScanner();
    // A scanner answered and is the Model menu's choice: preview and scan
    // need one. Without, profiles are of the generic scanner.
    bool ScannerInUse() const;
    // A Model menu command: as ScannerChoices::ChangeModel, then the
    // catalogue and the Type menu of the new scanner.
    base::Status ChooseModel(int command);
    // A Media or Type menu command. False when nothing changed.
    bool ChooseMedia(int command);
    bool ChooseType(int command);
    base::Status ChooseCustomTarget(const std::filesystem::path& file);
    // The Media menu's entry of that media, chosen as the operator would;
    // false when the scanner offers none.
    bool SelectMedia(bool film);
    // The media whatever the scanner offers (a profile from a scan file).
    void ForceMedia(bool film);
    // The Target type index and the Last Scanner values into TQX.ini.
    base::Status WriteSettings() const;
    // The choices of this run are its own (tqx-cli: a command's --media or
    // --model is no choice of the operator's windows): neither a menu change
    // nor WriteSettings stores them. The calibration date still is recorded.
    void KeepChoicesToThisRun() { storesChoices_ = false; }

    ScannerChoices& Choices() { return choices_; }
    const ScannerChoices& Choices() const { return choices_; }
    TypeMenu& Types() { return types_; }
    const TypeMenu& Types() const { return types_; }
    bool film() const { return choices_.film(); }

    // ---- Getting the image: the scanner's preview and scan, or a scan from a file.
    // Each is a step to run (core/profiling_steps.h); a scanned image comes
    // back through TakeScan.
    PreviewStep Preview(const base::ViewRect& picture) const;
    ScanStep Scan(const base::ViewRect& frame, const base::ViewRect& picture) const;
    ScanFileStep OpenScan(const std::filesystem::path& file) const;
    // The image a scan step made, with no marks yet, replacing the last.
    void TakeScan(engine::TargetImage image);
    // Goto Step1: the scanned image and its marks are gone.
    void DiscardScan();

    // ---- Aligning: the scanned image and the marks the operator places on it.
    const engine::TargetImage& Image() const { return *image_; }
    // The image for a step to read while the windows go on showing it.
    std::shared_ptr<const engine::TargetImage> SharedImage() const { return image_; }
    void SetMarks(const engine::RegistrationMarks& marks);

    // ---- Creating the profile: PrepareCreation, then the save dialog (the front end's),
    // then the step CreationAnswered makes, and TakeCreation.
    engine::ScannerIdentity Identity() const;
    // A scanner named on the command line instead of the selected one.
    void SetIdentity(const engine::ScannerIdentity& identity) { identity_ = identity; }
    // A driver edition folder named on the command line for the tonal files.
    void SetTonalFolder(const std::filesystem::path& folder) { tonalFolder_ = folder; }
    // A reference file named on the command line instead of the Type menu's.
    void SetTargetFile(const std::filesystem::path& file) { targetFile_ = file; }
    std::filesystem::path TargetFile() const;
    // Everything creation works from, as values.
    engine::ProfileCreationJob CreationJob() const;
    base::Result<engine::PreparedCreation> PrepareCreation() const;
    // The step that makes the profiles; unless turned off, it then makes the
    // main profile the scanner's default in colord, and why it could not is
    // a warning among the result's notices (2150), never a failure.
    CreationStep CreationAnswered(const engine::PreparedCreation& prepared,
                                  const engine::SaveProfileAnswer& answer) const;
    // Whether colord is asked at all (tqx-cli --no-colord turns it off).
    void SetColordRegistration(bool on) { colordRegistration_ = on; }
    // What a creation step made: the tables it left, the calibration files
    // and the profiles, kept as the last result.
    void TakeCreation(const engine::CreatedProfiles& created);
    const engine::CreatedProfiles& LastResult() const { return lastResult_; }

    const engine::MeasurementTable& Measurements() const { return measurements_; }
    const engine::NeutralTable& Neutrals() const { return neutrals_; }

    // A scanner of the maker's driver editions in use, or one named on the
    // command line; not the generic scanner, and not a run without a
    // scanner: only then are the tone and colour files written.
    bool MakersScannerSelected() const;

    // The tone and colour files of the last creation (empty when not written).
    const std::filesystem::path& ToneFile() const { return lastResult_.calibrationFiles.toneFile; }
    const std::filesystem::path& ColourFile() const { return lastResult_.calibrationFiles.colourFile; }

private:
    TypeMenu::Media CurrentMedia() const;
    // The current type index under the current media's Target key, unless
    // the choices stay with this run.
    void StoreTypeIndex() const;
    ProfiledScanner Profiled() const;
    void RebuildTypeMenu();
    // The tonal files' part of a creation job: what they need, as values,
    // or nothing when no driver edition is to be served.
    std::function<base::Result<engine::CalibrationFiles>(const engine::TargetImage&, int, engine::NeutralTable&,
                                                         const engine::MeasurementTable&)>
    TonalFilesWriter() const;

    const base::ProgramPaths& paths_;
    scanner::CScan* scanner_ = nullptr;
    VtxCreatInputProfileFn builder_ = nullptr;
    const scanner::DriverEditions* editions_ = nullptr;

    ScannerChoices choices_;
    TypeMenu types_;
    std::shared_ptr<engine::TargetImage> image_ = std::make_shared<engine::TargetImage>();
    engine::MeasurementTable measurements_{};
    engine::NeutralTable neutrals_{};
    engine::CreatedProfiles lastResult_;
    std::optional<engine::ScannerIdentity> identity_;
    std::filesystem::path targetFile_;
    std::filesystem::path tonalFolder_;
    bool colordRegistration_ = true;
    bool storesChoices_ = true;
};

}  // namespace tqx::core
