/*
 * Creates the main and the "present" input profiles for a scanned target. CreateProfile pre-parses
 * the reference data into copies of the measurement and neutral tables, rejects files with no
 * entries or with fewer entries than their layout needs, asks where to save, and only then commits
 * the copies to the process-wide tables. It then reads the reference values, samples the sampling
 * plane and checks it against them, and builds the main profile. After that it resamples the
 * present plane into the same measurement table, builds the second profile, records the
 * calibration date and lets the caller write the tonal files. BusyIndicator resets the cursor and
 * progress bar on every return.
 */
#include "engine/profile_creation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/patch_grid.h"
#include "engine/patch_sampling.h"
#include "engine/patch_tables.h"
#include "engine/reference_data.h"
#include "engine/sampled_patch_check.h"
#include "shell/operator.h"
#include "shell/settings_file.h"
#include "shell/string_table.h"

namespace tqx {
namespace {

constexpr const char* kPresentSuffix = " / present";

// Progress positions of the steps that take noticeable time.
constexpr int kProgressStart = 1;
constexpr int kProgressSampled = 10;
constexpr int kProgressMainWritten = 55;
constexpr int kProgressPresentWritten = 90;
constexpr int kProgressDone = 100;

// Pass 0 builds the main profile and pass 1 the present one; each pass asks the builder to use its
// defaults.
BuildOptions OptionsForPass(int pass) {
    BuildOptions options{};
    options.presentVariant = pass;
    options.useDefaults = 1;
    return options;
}

// Keeps the wait cursor and the progress bar honest on every way out.
class BusyIndicator {
public:
    // The wait cursor is on from construction; the destructor calls Stop, so an early return also
    // restores it.
    explicit BusyIndicator(Operator& op) : op_(op) { op_.SetWaitCursor(true); }
    ~BusyIndicator() { Stop(); }
    void StartProgress() {
        op_.BeginProgress(StringOrEmpty(text::kProfiling));
        progress_ = true;
        op_.UpdateProgress(kProgressStart);
    }
    void Progress(int percent) {
        if (progress_) op_.UpdateProgress(percent);
    }
    // Clearing both flags makes Stop idempotent: an explicit Stop followed by the destructor ends
    // the progress bar and resets the cursor only once.
    void Stop() {
        if (progress_) op_.EndProgress();
        progress_ = false;
        if (cursor_) op_.SetWaitCursor(false);
        cursor_ = false;
    }

private:
    Operator& op_;
    bool progress_ = false;
    bool cursor_ = true;
};

// The pre-parse works on copies, so that a Cancel in the save dialog leaves
// the process-wide tables as they were.
struct PreparsedTables {
    MeasurementTable measurements{};
    NeutralTable neutrals{};
    int count = 0;
};

// The copies start as the current tables, so the entries the pre-parse leaves untouched keep the
// values already in use.
std::unique_ptr<PreparsedTables> Preparse(const ProfileCreationJob& job) {
    auto tables = std::make_unique<PreparsedTables>();
    tables->measurements = PatchMeasurements();
    tables->neutrals = NeutralPatches();
    tables->count = PreparseTargetData(job.targetDataFile, job.scanner.bitsPerChannel, tables->neutrals,
                                       tables->measurements);
    return tables;
}

// The builder reads the process-wide measurement table, so the matching SamplePatches call must
// come first; a non-zero return from the builder counts as success.
bool RunBuilder(const ProfileCreationJob& job, const std::filesystem::path& path, const PatchReferenceArray& refs,
                int count, const ProfileDescription& description, int pass) {
    return job.builder(path.c_str(), PatchMeasurements().data(), refs.data(), count, job.scanner.ModelId(),
                       job.film ? 1 : 0, description.data(), OptionsForPass(pass)) != 0;
}

void RecordCalibrationDate(const ProfileCreationJob& job) {
    CalendarDate date = job.today ? job.today() : LocalToday();
    // A settings file that cannot be written costs only the date record;
    // the profiles are already in place.
    WriteProfileString(job.settingsFile, kCalibrationTimeSection, CalibrationTimeKey(job.scanner, job.film),
                       CalibrationTimeValue(date));
}

}  // namespace

// localtime_r fills a local copy; tm_year counts from 1900 and tm_mon from 0, so both are shifted
// to calendar values.
CalendarDate LocalToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ProfileDescription MakeDescription(const std::string& text) {
    ProfileDescription description{};
    // At most 127 bytes are copied into the zero-filled buffer, so the last byte always
    // terminates: a 200-character text keeps its first 127.
    std::memcpy(description.data(), text.data(), std::min(text.size(), description.size() - 1));
    return description;
}

void AppendPresentSuffix(ProfileDescription& description) {
    // Both the length and the free room leave out the final byte; with 120 characters used there
    // are 7 bytes left, so only " / pres" is appended, and the zeros after it still terminate.
    size_t used = strnlen(description.data(), description.size() - 1);
    size_t room = description.size() - 1 - used;
    std::memcpy(description.data() + used, kPresentSuffix, std::min(room, std::strlen(kPresentSuffix)));
}

std::string PresentProfileName(const ScannerIdentity& scanner, bool film) {
    const char* media = film ? "tk_present.icm" : "rk_present.icm";
    if (scanner.newDriverGeneration) return "sm" + scanner.CodeAndVariant() + media;
    char code[16];
    // The model code is printed as at least two uppercase hex digits: 0x2C gives
    // "sm2Ctk_present.icm" for film.
    std::snprintf(code, sizeof code, "%.2X", unsigned{scanner.modelCode});
    return "sm" + std::string(code) + media;
}

std::string CalibrationTimeKey(const ScannerIdentity& scanner, bool film) {
    return scanner.Text() + (film ? "_P" : "_R");
}

std::string CalibrationTimeValue(const CalendarDate& date) {
    char value[48];
    std::snprintf(value, sizeof value, "%d %d %d", date.year, date.month, date.day);
    return value;
}

CreationResult CreateProfile(const ProfileCreationJob& job, ProfileCreationFrontEnd& frontEnd, Operator& op) {
    CreationResult result;
    // With no image or no builder, the result keeps its default NotReady outcome and no patch
    // count.
    if (!job.image || !job.builder) return result;
    TargetImage& image = *job.image;

    // Steps 1-3: count the patches, then ask where the profile goes.
    std::unique_ptr<PreparsedTables> preparsed = Preparse(job);
    const int count = preparsed->count;
    result.patchCount = count;
    BusyIndicator busy(op);
    if (count == 0) {
        busy.Stop();
        op.ShowMessage(msg::kNoPatchesInTarget);
        result.outcome = CreationOutcome::NoPatches;
        return result;
    }
    // Fewer entries than the layout samples would hand the builder a gray
    // scale that is not the target's (or, below 24, none at all).
    bool previousKodak = job.kodakTarget ? *job.kodakTarget : true;
    // The maker flag chooses the layout whose patch count the file must reach; the job's stored
    // flag is used only when the file cannot be read.
    if (count < PatchLayout::For(count, UpdateKodakFlag(job.targetDataFile, previousKodak)).PatchCount()) {
        busy.Stop();
        op.ShowMessage(msg::kTooFewPatches);
        result.outcome = CreationOutcome::NoPatches;
        return result;
    }
    // A Cancel returns before the copies are committed, so the process-wide tables stay as they
    // were.
    SaveProfileAnswer answer = frontEnd.AskSaveProfile();
    if (!answer.accepted) {
        result.outcome = CreationOutcome::Cancelled;
        return result;
    }
    PatchMeasurements() = preparsed->measurements;
    NeutralPatches() = preparsed->neutrals;
    preparsed.reset();

    // Steps 4-8.
    RefreshDisplayPlane(image);
    busy.StartProgress();
    result.profile = answer.Path();
    result.presentProfile = result.profile.parent_path() / PresentProfileName(job.scanner, job.film);
    PatchReferenceArray references(count);
    bool kodak = job.kodakTarget ? *job.kodakTarget : true;
    // The refreshed flag is written back so the caller and the tonal file step use the same layout
    // as sampling.
    kodak = UpdateKodakFlag(job.targetDataFile, kodak);
    if (job.kodakTarget) *job.kodakTarget = kodak;
    ReadReferenceData(job.targetDataFile, count, kodak, references);

    // Steps 9-11: the main profile.
    if (!SamplingAreaInside(image, count, kodak)) {
        busy.Stop();
        op.ShowMessage(msg::kSamplingOutside);
        result.outcome = CreationOutcome::SamplingOutside;
        return result;
    }
    SamplePatches(image, SamplePlane::Sampling, count, kodak);
    // On disagreement the progress bar and cursor are reset by the destructor.
    if (!SampledPatchesAgree(PatchMeasurements(), references, count, kodak, op)) {
        result.outcome = CreationOutcome::PatchesDisagree;
        return result;
    }
    busy.Progress(kProgressSampled);
    ProfileDescription description = MakeDescription(answer.description);
    if (!RunBuilder(job, result.profile, references, count, description, 0)) {
        busy.Stop();
        op.ShowMessage(msg::kProfileNotWritten, result.profile.string());
        result.outcome = CreationOutcome::ProfileNotWritten;
        return result;
    }
    busy.Progress(kProgressMainWritten);

    // Steps 12-13: the present profile, from freshly sampled values.
    SamplePatches(image, SamplePlane::Present, count, kodak);
    AppendPresentSuffix(description);
    if (!RunBuilder(job, result.presentProfile, references, count, description, 1)) {
        busy.Stop();
        op.ShowMessage(msg::kProfileNotWritten, result.presentProfile.string());
        result.outcome = CreationOutcome::ProfileNotWritten;
        return result;
    }
    busy.Progress(kProgressPresentWritten);

    // Steps 14-17.
    RecordCalibrationDate(job);
    if (job.writeTonalFiles) job.writeTonalFiles(count);
    busy.Progress(kProgressDone);
    busy.Stop();
    result.outcome = CreationOutcome::Created;
    frontEnd.ShowResult(result.profile, answer.isNew);
    frontEnd.EndProfiling();
    return result;
}

}  // namespace tqx
