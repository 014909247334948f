#include "core/session.h"

#include <cstdio>

#include "engine/planes/present_render.h"
#include "engine/planes/scan_file.h"
#include "engine/tonal/tonal_files.h"
#include "core/colord_registration.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "scanner/driver_editions.h"
#include "base/operator.h"
#include "edition_folders.h"

namespace tqx {
namespace {

// The Model entry's text as the colour file takes it: a 32-byte buffer.
constexpr size_t kModelNameLimit = 31;

}  // namespace

Session::Session(const ProgramPaths& paths, Operator& op) : paths_(paths), op_(op) {}

void Session::Attach(CScan* scanner, VtxCreatInputProfileFn builder, const DriverEditions* editions) {
    scanner_ = scanner;
    builder_ = builder;
    editions_ = editions;
}

TypeMenu::Media Session::CurrentMedia() const {
    return {choices_.reflective(), choices_.SmallTransparencyArea()};
}

void Session::RebuildTypeMenu() { types_.Build(CurrentMedia(), paths_.settingsFile); }

void Session::FillMenus(bool atStartUp) {
    if (scanner_ && choices_.FillModelMenu(*scanner_, paths_.settingsFile))
        choices_.FillMediaMenu(*scanner_, paths_.settingsFile, op_);
    types_.BuildCatalogue(paths_, CurrentMedia(), atStartUp);
    RebuildTypeMenu();
}

bool Session::ChooseModel(int command) {
    if (!scanner_) return false;
    types_.StoreTypeIndex(paths_.settingsFile);
    if (!choices_.ChangeModel(command, *scanner_, op_)) return false;
    types_.BuildCatalogue(paths_, CurrentMedia(), false);
    RebuildTypeMenu();
    return true;
}

bool Session::ChooseMedia(int command) {
    types_.StoreTypeIndex(paths_.settingsFile);
    const bool changed = choices_.ChangeMedia(command);
    // The current media chosen again also re-reads its stored type.
    RebuildTypeMenu();
    return changed;
}

bool Session::SelectMedia(bool film) {
    for (const MediaEntry& entry : choices_.Media()) {
        if (entry.film != film) continue;
        ChooseMedia(entry.command);
        return true;
    }
    return false;
}

void Session::ForceMedia(bool film) {
    if (SelectMedia(film)) return;
    types_.StoreTypeIndex(paths_.settingsFile);
    choices_.ForceMedia(film);
    RebuildTypeMenu();
}

bool Session::ChooseType(int command) { return types_.ChooseEntry(command); }

bool Session::ChooseCustomTarget(const std::filesystem::path& file) { return types_.AcceptCustomFile(file, op_); }

bool Session::WriteSettings() const {
    const bool target = types_.StoreTypeIndex(paths_.settingsFile);
    const bool scanner = choices_.WriteSettings(paths_.settingsFile);
    return target && scanner;
}

bool Session::Preview(const ViewRect& picture, RasterImage& preview) {
    return scanner_ && scanner_->Preview(picture, film(), preview);
}

bool Session::Scan(const ViewRect& frame, const ViewRect& picture) {
    if (!scanner_) return false;
    return scanner_->Scan(frame, picture, film(), choices_.MediaIndex(), types_.KodakTarget(), image_, RenderPresent);
}

bool Session::OpenScan(const std::filesystem::path& file) {
    return LoadTargetScan(file, film(), RenderPresent, image_, op_);
}

void Session::DiscardScan() { image_ = TargetImage{}; }

ScannerIdentity Session::Identity() const {
    ScannerIdentity identity;
    if (identity_) {
        identity = *identity_;
    } else if (scanner_) {
        identity.newDriverGeneration = scanner_->NewDriverGeneration();
        identity.modelCode = scanner_->ModelCode();
        identity.modelVariant = identity.newDriverGeneration ? scanner_->ModelVariant() : uint16_t{0};
    }
    if (!identity.newDriverGeneration) identity.modelVariant = 0;
    identity.bitsPerChannel = image_.bitsPerChannel;
    return identity;
}

std::filesystem::path Session::TargetFile() const {
    return targetFile_.empty() ? types_.ReferencePath() : targetFile_;
}

ProfileCreationJob Session::CreationJob() {
    kodakTarget_ = types_.KodakTarget();
    ProfileCreationJob job;
    job.targetDataFile = TargetFile().string();
    job.scanner = Identity();
    job.film = film();
    job.image = &image_;
    job.kodakTarget = &kodakTarget_;
    job.builder = builder_;
    job.measurements = &measurements_;
    job.neutrals = &neutrals_;
    job.settingsFile = paths_.settingsFile;
    job.writeTonalFiles = [this](int entryCount) { return WriteTonalFiles(entryCount); };
    return job;
}

PreparedCreation Session::PrepareCreation() { return PrepareProfileCreation(CreationJob(), op_); }

CreationResult Session::BuildProfiles(PreparedCreation& prepared, const SaveProfileAnswer& answer) {
    toneFile_.clear();
    colourFile_.clear();
    colordWarning_.clear();
    lastResult_ = tqx::BuildProfiles(CreationJob(), prepared, answer, op_);
    if (lastResult_.outcome == CreationOutcome::Created && colordRegistration_)
        colordWarning_ = RegisterWithColord(Profiled(), lastResult_.profile);
    return lastResult_;
}

ProfiledScanner Session::Profiled() const {
    // A scanner named on the command line is not the selected one.
    if (scanner_ && !identity_) return SelectedScanner(*scanner_, Identity());
    return {Identity(), {}, {}, {}};
}

bool Session::MakersScannerSelected() const {
    return identity_ || !scanner_ || scanner_->ModelCode() != kGenericScannerModel;
}

bool Session::WriteTonalFiles(int entryCount) {
    // The tone and colour files are for the maker's drivers: with the
    // generic scanner selected there is no driver to serve, whatever program
    // made the scan.
    if (!MakersScannerSelected() && tonalFolder_.empty()) return true;
    TonalFilesJob tonal;
    tonal.image = &image_;
    tonal.scanner = Identity();
    tonal.film = film();
    tonal.entryCount = entryCount;
    tonal.modelName = choices_.ModelCaption().substr(0, kModelNameLimit);
    if (tonal.modelName.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "Scanner %04X", unsigned{tonal.scanner.modelCode});
        tonal.modelName = name;
    }
    if (scanner_) tonal.holder = {scanner_->HolderCount() > 1, scanner_->CurrentHolder()};
    tonal.date = LocalToday();
    if (editions_) {
        tonal.editionFolder = TonalFolderOf(choices_.TonalFolder(*editions_), paths_);
        tonal.editionFolders = TonalFoldersOf(editions_->KnownFolders(), paths_);
    }
    if (!tonalFolder_.empty()) tonal.editionFolder = tonalFolder_;
    if (tonal.editionFolder.empty()) return true;  // no driver edition to serve
    TonalFilesResult written = tqx::WriteTonalFiles(tonal, neutrals_, measurements_);
    toneFile_ = written.toneFile;
    colourFile_ = written.colourFile;
    return !written.toneFile.empty();
}

}  // namespace tqx
