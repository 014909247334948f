#include "engine/creation/profile_creation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/sampling/patch_grid.h"
#include "engine/sampling/patch_sampling.h"
#include "creation/profile_pair.h"
#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "sampling/sampled_patch_check.h"
#include "base/operator.h"
#include "base/settings_file.h"
#include "base/string_table.h"

namespace tqx {
namespace {

constexpr const char* kPresentSuffix = " / present";

// Progress positions of the steps that take noticeable time.
constexpr int kProgressStart = 1;
constexpr int kProgressSampled = 10;
constexpr int kProgressMainWritten = 55;
constexpr int kProgressPresentWritten = 90;
constexpr int kProgressDone = 100;

BuildOptions OptionsForPass(int pass) {
    BuildOptions options{};
    options.presentVariant = pass;
    options.useDefaults = 1;
    return options;
}

// Keeps the wait cursor and the progress bar honest on every way out.
class BusyIndicator {
public:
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

bool RunBuilder(const ProfileCreationJob& job, const std::filesystem::path& path, const PatchReferenceArray& refs,
                int count, const ProfileDescription& description, int pass) {
    return job.builder(path.c_str(), job.measurements->data(), refs.data(), count, job.scanner.ModelId(),
                       job.film ? 1 : 0, description.data(), OptionsForPass(pass)) != 0;
}

// A settings file that cannot be written costs only the date record; the
// profiles are already in place, so the operator is warned, not stopped.
void RecordCalibrationDate(const ProfileCreationJob& job, Operator& op) {
    CalendarDate date = job.today ? job.today() : LocalToday();
    if (!WriteProfileString(job.settingsFile, kCalibrationTimeSection, CalibrationTimeKey(job.scanner, job.film),
                            CalibrationTimeValue(date)))
        op.ShowWarning(msg::kCalibrationDateNotRecorded, job.settingsFile.string());
}

// The profile keeps its description as ASCII and only so much of it: other
// bytes become "?", and a description the profile cuts (the present one
// with its suffix) is warned of.
std::string ProfileText(const std::string& description, Operator& op) {
    std::string text = description;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    if (text.size() + std::strlen(kPresentSuffix) > kStoredDescriptionBytes)
        op.ShowWarning(msg::kDescriptionCut, std::to_string(kStoredDescriptionBytes - std::strlen(kPresentSuffix)));
    return text;
}

CreationResult Stopped(CreationResult result, CreationOutcome outcome) {
    result.outcome = outcome;
    return result;
}

}  // namespace

CalendarDate LocalToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ProfileDescription MakeDescription(const std::string& text) {
    ProfileDescription description{};
    std::memcpy(description.data(), text.data(), std::min(text.size(), description.size() - 1));
    return description;
}

void AppendPresentSuffix(ProfileDescription& description) {
    size_t used = strnlen(description.data(), description.size() - 1);
    size_t room = description.size() - 1 - used;
    std::memcpy(description.data() + used, kPresentSuffix, std::min(room, std::strlen(kPresentSuffix)));
}

std::string PresentProfileName(const ScannerIdentity& scanner, bool film) {
    const char* media = film ? "tk_present.icm" : "rk_present.icm";
    if (scanner.newDriverGeneration) return "sm" + scanner.CodeAndVariant() + media;
    char code[16];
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

PreparedCreation PrepareProfileCreation(const ProfileCreationJob& job, Operator& op) {
    PreparedCreation prepared;
    if (!job.Ready()) return prepared;
    prepared.measurements = *job.measurements;
    prepared.neutrals = *job.neutrals;
    const int count = PreparseTargetData(job.targetDataFile, job.scanner.bitsPerChannel, prepared.neutrals,
                                         prepared.measurements);
    prepared.patchCount = count;
    prepared.outcome = CreationOutcome::NoPatches;
    if (count == 0) {
        // A file that is not there lists nothing, but that is not what is wrong.
        op.ShowMessage(CheckTargetDataFile(job.targetDataFile, job.film) == msg::kCannotOpenFile
                           ? msg::kCannotOpenFile
                           : msg::kNoPatchesInTarget);
        return prepared;
    }
    // Fewer entries than the layout samples would hand the builder a gray
    // scale that is not the target's (or, below 24, none at all).
    const bool kodak = UpdateKodakFlag(job.targetDataFile, job.kodakTarget ? *job.kodakTarget : true);
    if (count < PatchLayout::For(count, kodak).PatchCount()) {
        op.ShowMessage(msg::kTooFewPatches);
        return prepared;
    }
    // The readers pair entries with grid positions by their order alone.
    if (!MatchesPatchLayout(job.targetDataFile, count, kodak)) {
        op.ShowMessage(msg::kInvalidTargetFile);
        return prepared;
    }
    prepared.outcome = CreationOutcome::Prepared;
    return prepared;
}

CreationResult BuildProfiles(const ProfileCreationJob& job, PreparedCreation& prepared,
                             const SaveProfileAnswer& answer, Operator& op) {
    CreationResult result;
    result.patchCount = prepared.patchCount;
    if (!job.Ready() || prepared.outcome != CreationOutcome::Prepared) return result;
    if (!answer.accepted) return Stopped(result, CreationOutcome::Cancelled);
    TargetImage& image = *job.image;
    const int count = prepared.patchCount;
    *job.measurements = prepared.measurements;
    *job.neutrals = prepared.neutrals;

    // Steps 4-8.
    BusyIndicator busy(op);
    if (!image.display.empty()) RefreshDisplayPlane(image);  // only one that a view holds
    busy.StartProgress();
    result.profile = answer.Path();
    result.presentProfile = result.profile.parent_path() / PresentProfileName(job.scanner, job.film);
    result.isNew = answer.isNew;
    PatchReferenceArray references(count);
    bool kodak = job.kodakTarget ? *job.kodakTarget : true;
    kodak = UpdateKodakFlag(job.targetDataFile, kodak);
    if (job.kodakTarget) *job.kodakTarget = kodak;
    // Entries the full read cannot take whole would reach the builder as zeros.
    if (ReadReferenceData(job.targetDataFile, count, kodak, references) < count) {
        busy.Stop();
        op.ShowMessage(msg::kReferenceNotReadInFull);
        return Stopped(result, CreationOutcome::NoPatches);
    }

    // Steps 9-11: the main profile.
    if (!MarksSpanGrid(image.marks)) {
        busy.Stop();
        op.ShowMessage(msg::kMarksDoNotSpanGrid);
        return Stopped(result, CreationOutcome::SamplingOutside);
    }
    if (!SamplingAreaInside(image, count, kodak)) {
        busy.Stop();
        op.ShowMessage(msg::kSamplingOutside);
        return Stopped(result, CreationOutcome::SamplingOutside);
    }
    if (op.CancelRequested()) return Stopped(result, CreationOutcome::Cancelled);
    ProfilePair pair(result.profile, result.presentProfile);
    if (Status reserved = pair.Reserve(); !reserved) {
        busy.Stop();
        op.ShowText(FormatMessage(msg::kProfileNotWritten, result.profile.string()) + "\n" + reserved.Failure().Text());
        return Stopped(result, CreationOutcome::ProfileNotWritten);
    }
    SamplePatches(image, SamplePlane::Sampling, count, kodak, *job.measurements);
    if (!SampledPatchesAgree(*job.measurements, references, count, kodak, op)) {
        busy.Stop();
        return Stopped(result, CreationOutcome::PatchesDisagree);
    }
    busy.Progress(kProgressSampled);
    ProfileDescription description = MakeDescription(ProfileText(answer.description, op));
    if (!RunBuilder(job, pair.MainTemporary(), references, count, description, 0)) {
        busy.Stop();
        op.ShowMessage(msg::kProfileNotWritten, result.profile.string());
        return Stopped(result, CreationOutcome::ProfileNotWritten);
    }
    busy.Progress(kProgressMainWritten);
    if (op.CancelRequested()) return Stopped(result, CreationOutcome::Cancelled);

    // Steps 12-13: the present profile, from freshly sampled values.
    SamplePatches(image, SamplePlane::Present, count, kodak, *job.measurements);
    AppendPresentSuffix(description);
    if (!RunBuilder(job, pair.PresentTemporary(), references, count, description, 1)) {
        busy.Stop();
        op.ShowMessage(msg::kProfileNotWritten, result.presentProfile.string());
        return Stopped(result, CreationOutcome::ProfileNotWritten);
    }
    busy.Progress(kProgressPresentWritten);
    if (op.CancelRequested()) return Stopped(result, CreationOutcome::Cancelled);
    if (Status committed = pair.Commit(); !committed) {
        busy.Stop();
        op.ShowText(FormatMessage(msg::kProfileNotWritten, result.profile.string()) + "\n" + committed.Failure().Text());
        return Stopped(result, CreationOutcome::ProfileNotWritten);
    }

    // Steps 14-16.
    RecordCalibrationDate(job, op);
    if (job.writeTonalFiles && !job.writeTonalFiles(count))
        op.ShowWarning(msg::kTonalFilesNotWritten, job.scanner.Text());
    busy.Progress(kProgressDone);
    busy.Stop();
    op.SetStatus(StringOrEmpty(text::kProfilingCompleted));
    result.outcome = CreationOutcome::Created;
    return result;
}

}  // namespace tqx
