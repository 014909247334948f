#include "core/session.h"

#include <cstdio>

#include "base/string_table.h"
#include "engine/tonal/tonal_files.h"
#include "core/colord_registration.h"
#include "scanner/cscan.h"
#include "scanner/scanner_models.h"
#include "scanner/driver_editions.h"
#include "edition_folders.h"

namespace tqx::core {
namespace {

// The Model entry's text as the colour file takes it: a 32-byte buffer.
constexpr size_t kModelNameLimit = 31;

}  // namespace

Session::Session(const base::ProgramPaths& paths) : paths_(paths) {}

void Session::Attach(scanner::CScan* scanner, VtxCreatInputProfileFn builder, const scanner::DriverEditions* editions) {
    scanner_ = scanner;
    builder_ = builder;
    editions_ = editions;
}

TypeMenu::Media Session::CurrentMedia() const {
    return {choices_.reflective(), choices_.SmallTransparencyArea()};
}

void Session::RebuildTypeMenu() { types_.Build(CurrentMedia(), paths_.settingsFile); }

base::Status Session::FillScannerMenus() {
    if (scanner_ && choices_.FillModelMenu(*scanner_, paths_.settingsFile))
        return choices_.FillMediaMenu(*scanner_, paths_.settingsFile);
    choices_.FillWithoutScanner(paths_.settingsFile);
    // Scanners were found but none answered (a device that fails its
    // information command): said here. None found at all was said by the
    // search.
    return scanner_ ? base::Status(base::Message(base::msg::kSlideHolderNotReady)) : base::Status();
}

void Session::ReselectScanner() {
    if (scanner_) (void)choices_.ReselectCurrent(*scanner_);
}

bool Session::ScannerInUse() const { return scanner_ && choices_.CurrentModel(); }

base::Status Session::FillMenus(bool atStartUp) {
    const base::Status media = FillScannerMenus();
    types_.BuildCatalogue(paths_, CurrentMedia(), atStartUp);
    RebuildTypeMenu();
    return media;
}

base::Status Session::ChooseModel(int command) {
    if (!scanner_) return base::Message();
    StoreTypeIndex();
    base::Status changed = choices_.ChangeModel(command, *scanner_);
    if (!changed) return changed;
    types_.BuildCatalogue(paths_, CurrentMedia(), false);
    RebuildTypeMenu();
    return changed;
}

bool Session::ChooseMedia(int command) {
    StoreTypeIndex();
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
    StoreTypeIndex();
    choices_.ForceMedia(film);
    RebuildTypeMenu();
}

bool Session::ChooseType(int command) { return types_.ChooseEntry(command); }

base::Status Session::ChooseCustomTarget(const std::filesystem::path& file) { return types_.AcceptCustomFile(file); }

void Session::StoreTypeIndex() const {
    if (storesChoices_) (void)types_.StoreTypeIndex(paths_.settingsFile);
}

base::Status Session::WriteSettings() const {
    if (!storesChoices_) return {};
    const base::Status target = types_.StoreTypeIndex(paths_.settingsFile);
    const base::Status scanner = choices_.WriteSettings(paths_.settingsFile);
    return target ? scanner : target;
}

// Without a scanner in use the steps have none, and fail without a word.
PreviewStep Session::Preview(const base::ViewRect& picture) const {
    return {ScannerInUse() ? scanner_ : nullptr, picture, film()};
}

ScanStep Session::Scan(const base::ViewRect& frame, const base::ViewRect& picture) const {
    return {ScannerInUse() ? scanner_ : nullptr, frame, picture, film(), choices_.MediaIndex(), types_.KodakTarget()};
}

ScanFileStep Session::OpenScan(const std::filesystem::path& file) const { return {file, film()}; }

void Session::TakeScan(engine::TargetImage image) { image_ = std::make_shared<engine::TargetImage>(std::move(image)); }

void Session::DiscardScan() { image_ = std::make_shared<engine::TargetImage>(); }

void Session::SetMarks(const engine::RegistrationMarks& marks) {
    // A step that still reads the image keeps the marks it started with.
    if (image_.use_count() > 1) image_ = std::make_shared<engine::TargetImage>(*image_);
    image_->marks = marks;
}

engine::ScannerIdentity Session::Identity() const {
    engine::ScannerIdentity identity;
    if (identity_) {
        identity = *identity_;
    } else if (ScannerInUse()) {
        identity.newDriverGeneration = scanner_->NewDriverGeneration();
        identity.modelCode = scanner_->ModelCode();
        identity.modelVariant = identity.newDriverGeneration ? scanner_->ModelVariant() : uint16_t{0};
    } else {
        // A scan made elsewhere: the generic scanner's, as a SANE device's
        // would be in this install.
        identity.newDriverGeneration = editions_ && editions_->newDriverGeneration;
        identity.modelCode = scanner::kGenericScannerModel;
        identity.modelVariant = scanner::kGenericScannerVariant;
    }
    if (!identity.newDriverGeneration) identity.modelVariant = 0;
    identity.bitsPerChannel = image_->bitsPerChannel;
    return identity;
}

std::filesystem::path Session::TargetFile() const {
    return targetFile_.empty() ? types_.ReferencePath() : targetFile_;
}

engine::ProfileCreationJob Session::CreationJob() const {
    engine::ProfileCreationJob job;
    job.targetDataFile = TargetFile().string();
    job.scanner = Identity();
    job.film = film();
    job.kodakTarget = types_.KodakTarget();
    job.builder = builder_;
    job.measurements = measurements_;
    job.neutrals = neutrals_;
    job.settingsFile = paths_.settingsFile;
    job.writeTonalFiles = TonalFilesWriter();
    return job;
}

base::Result<engine::PreparedCreation> Session::PrepareCreation() const {
    return engine::PrepareProfileCreation(CreationJob());
}

CreationStep Session::CreationAnswered(const engine::PreparedCreation& prepared,
                                       const engine::SaveProfileAnswer& answer) const {
    CreationStep step{CreationJob(), image_, prepared, answer, std::nullopt};
    if (colordRegistration_) step.colord = Profiled();
    return step;
}

void Session::TakeCreation(const engine::CreatedProfiles& created) {
    measurements_ = created.measurements;
    neutrals_ = created.neutrals;
    lastResult_ = created;
}

ProfiledScanner Session::Profiled() const {
    // A scanner named on the command line is not the selected one.
    if (ScannerInUse() && !identity_) return SelectedScanner(*scanner_, Identity());
    return {Identity(), {}, {}, {}};
}

bool Session::MakersScannerSelected() const {
    return identity_ || (ScannerInUse() && scanner_->ModelCode() != scanner::kGenericScannerModel);
}

std::function<base::Result<engine::CalibrationFiles>(const engine::TargetImage&, int, engine::NeutralTable&,
                                                     const engine::MeasurementTable&)>
Session::TonalFilesWriter() const {
    // The tone and colour files are for the maker's drivers: with the
    // generic scanner selected there is no driver to serve, whatever program
    // made the scan.
    if (!MakersScannerSelected() && tonalFolder_.empty()) return {};
    engine::TonalFilesJob tonal;
    tonal.scanner = Identity();
    tonal.film = film();
    tonal.modelName = choices_.ModelCaption().substr(0, kModelNameLimit);
    if (tonal.modelName.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "Scanner %04X", unsigned{tonal.scanner.modelCode});
        tonal.modelName = name;
    }
    if (ScannerInUse()) tonal.holder = {scanner_->HolderCount() > 1, scanner_->CurrentHolder()};
    if (editions_) {
        tonal.editionFolder = choices_.TonalFolder(*editions_);
        tonal.editionFolders = editions_->KnownFolders();
    }
    const bool named = !tonalFolder_.empty();
    if (named) tonal.editionFolder = tonalFolder_;
    if (tonal.editionFolder.empty()) return {};  // no driver edition to serve
    return [tonal, named, paths = paths_](
               const engine::TargetImage& image, int entryCount, engine::NeutralTable& neutrals,
               const engine::MeasurementTable& measurements) mutable -> base::Result<engine::CalibrationFiles> {
        // Where an edition's files go, the user's copy of it made if need
        // be, is settled only once they are written.
        if (!named) tonal.editionFolder = TonalFolderOf(tonal.editionFolder, paths);
        tonal.editionFolders = TonalFoldersOf(tonal.editionFolders, paths);
        tonal.image = &image;
        tonal.entryCount = entryCount;
        tonal.date = engine::LocalToday();
        const engine::TonalFilesResult written = engine::WriteTonalFiles(tonal, neutrals, measurements);
        // Why a file could not be made the writers pass over: only that it was not.
        if (written.toneFile.empty()) return base::Message::Verbatim({});
        return engine::CalibrationFiles{written.toneFile, written.colourFile};
    };
}

}  // namespace tqx::core
