#include "engine/creation/profile_creation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/sampling/patch_grid.h"
#include "engine/sampling/patch_sampling.h"
#include "creation/profile_pair.h"
#include "engine/creation/profile_name.h"
#include "engine/reference/patch_tables.h"
#include "engine/reference/reference_data.h"
#include "sampling/sampled_patch_check.h"
#include "base/settings_file.h"
#include "base/string_table.h"

namespace tqx::engine {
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
    explicit BusyIndicator(base::StepProgress& progress) : progress_(progress) { progress_.SetWaitCursor(true); }
    ~BusyIndicator() {
        progress_.EndProgress();
        progress_.SetWaitCursor(false);
    }
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;
    void Start() {
        progress_.BeginProgress(base::StringOrEmpty(base::text::kProfiling));
        progress_.UpdateProgress(kProgressStart);
    }
    void Progress(int percent) { progress_.UpdateProgress(percent); }

private:
    base::StepProgress& progress_;
};

bool RunBuilder(const ProfileCreationJob& job, const std::filesystem::path& path, MeasurementTable& measurements,
                const PatchReferenceArray& refs, int count, const ProfileDescription& description, int pass) {
    return job.builder(path.c_str(), measurements.data(), refs.data(), count, job.scanner.ModelId(),
                       job.film ? 1 : 0, description.data(), OptionsForPass(pass)) != 0;
}

// A settings file that cannot be written costs only the date record; the
// profiles are already in place, so the operator is warned, not stopped.
void RecordCalibrationDate(const ProfileCreationJob& job, base::Status& status) {
    CalendarDate date = job.today ? job.today() : LocalToday();
    if (!base::WriteProfileString(job.settingsFile, kCalibrationTimeSection, CalibrationTimeKey(job.scanner, job.film),
                                  CalibrationTimeValue(date)))
        status.AddNotice(base::Message::Warning(base::msg::kCalibrationDateNotRecorded, job.settingsFile.string()));
}

// The profile keeps its description as ASCII and only so much of it: other
// bytes become "?", and a description the profile cuts (the present one
// with its suffix) is warned of.
std::string ProfileText(const std::string& description, base::Status& status) {
    std::string text = description;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    if (text.size() + std::strlen(kPresentSuffix) > kStoredDescriptionBytes)
        status.AddNotice(base::Message::Warning(base::msg::kDescriptionCut,
                                                std::to_string(kStoredDescriptionBytes - std::strlen(kPresentSuffix))));
    return text;
}

// The main profile's path with the reason a file could not be placed.
base::Message NotWritten(const std::filesystem::path& profile, const base::Status& placing) {
    return base::Message(base::msg::kProfileNotWritten, profile.string(), placing.Failure().Text());
}

// Before sampling: marks that frame the grid, and sampling windows that lie
// in the image.
base::Status CheckMarks(const TargetImage& image, int count, bool kodak) {
    if (!MarksSpanGrid(image.marks)) return base::Message(base::msg::kMarksDoNotSpanGrid);
    if (!SamplingAreaInside(image, count, kodak)) return base::Message(base::msg::kSamplingOutside);
    return {};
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

base::Result<PreparedCreation> PrepareProfileCreation(const ProfileCreationJob& job) {
    if (!job.builder) return base::Message(base::msg::kNoColorMatching);
    PreparedCreation prepared;
    prepared.measurements = job.measurements;
    prepared.neutrals = job.neutrals;
    base::Result<int> count =
        PreparseTargetData(job.targetDataFile, job.scanner.bitsPerChannel, prepared.neutrals, prepared.measurements);
    if (!count) return count.GetStatus();
    prepared.patchCount = *count;
    // The readers pair entries with grid positions by their order alone, and
    // hand the builder whatever values they read: the file must be what
    // check-target and the Type menu take, before the operator is asked
    // for a name.
    if (base::Result<TargetDataSummary> usable = ValidateTargetData(job.targetDataFile); !usable)
        return usable.GetStatus();
    return prepared;
}

base::Result<CreatedProfiles> BuildProfiles(const ProfileCreationJob& job, const TargetImage& image,
                                            const PreparedCreation& prepared, const SaveProfileAnswer& answer,
                                            base::StepProgress& progress) {
    if (!job.builder) return base::Message(base::msg::kNoColorMatching);
    if (!answer.accepted) return base::Status::Cancelled();
    const int count = prepared.patchCount;
    CreatedProfiles created;
    created.patchCount = count;
    created.measurements = prepared.measurements;
    created.neutrals = prepared.neutrals;
    created.profile = answer.Path();
    created.presentProfile = created.profile.parent_path() / PresentProfileName(job.scanner, job.film);
    created.isNew = answer.isNew;
    // Whichever front end asked: a name that is no file of its own, or that
    // of the present profile, would lose a profile.
    if (base::Status named = CheckProfileName(answer.fileName, false); !named) return named;
    if (base::Status apart = CheckNotPresentProfile(created.profile, job.scanner, job.film); !apart) return apart;
    base::Status status;  // gathers the warnings on the way

    BusyIndicator busy(progress);
    busy.Start();
    const bool kodak = UpdateKodakFlag(job.targetDataFile, job.kodakTarget);
    PatchReferenceArray references(count);
    if (base::Status read = ReadReferenceData(job.targetDataFile, count, kodak, references); !read)
        return status.Fail(read.Failure());

    // The main profile: check the marks, reserve both files, sample the
    // patches, check them against the reference and build.
    if (base::Status marks = CheckMarks(image, count, kodak); !marks) return status.Fail(marks.Failure());
    if (progress.CancelRequested()) return status.Cancel();
    ProfilePair pair(created.profile, created.presentProfile);
    if (base::Status reserved = pair.Reserve(); !reserved) return status.Fail(NotWritten(created.profile, reserved));
    (void)SamplePatches(image, SamplePlane::Sampling, count, kodak, created.measurements);
    if (base::Status agreed = CheckSampledPatches(created.measurements, references, count, kodak); !agreed)
        return status.Fail(agreed.Failure());
    busy.Progress(kProgressSampled);
    ProfileDescription description = MakeDescription(ProfileText(answer.description, status));
    if (!RunBuilder(job, pair.MainTemporary(), created.measurements, references, count, description, 0))
        return status.Fail(base::Message(base::msg::kProfileNotWritten, created.profile.string()));
    busy.Progress(kProgressMainWritten);
    if (progress.CancelRequested()) return status.Cancel();

    // The present profile, from freshly sampled values; then both files take
    // their names together.
    (void)SamplePatches(image, SamplePlane::Present, count, kodak, created.measurements);
    AppendPresentSuffix(description);
    if (!RunBuilder(job, pair.PresentTemporary(), created.measurements, references, count, description, 1))
        return status.Fail(base::Message(base::msg::kProfileNotWritten, created.presentProfile.string()));
    busy.Progress(kProgressPresentWritten);
    if (progress.CancelRequested()) return status.Cancel();
    if (base::Status committed = pair.Commit(); !committed) return status.Fail(NotWritten(created.profile, committed));

    // After the profiles: the calibration date, then the tonal files, whose
    // failure is only a warning.
    RecordCalibrationDate(job, status);
    if (job.writeTonalFiles) {
        base::Result<CalibrationFiles> files =
            job.writeTonalFiles(image, count, created.neutrals, created.measurements);
        if (files) created.calibrationFiles = *files;
        if (!files)
            status.AddNotice(base::Message(base::msg::kTonalFilesNotWritten, job.scanner.Text(), files.Failure().Text(),
                                           base::BoxKind::Warning));
    }
    busy.Progress(kProgressDone);
    progress.SetStatus(base::StringOrEmpty(base::text::kProfilingCompleted));
    return base::Result<CreatedProfiles>(std::move(created), std::move(status));
}

}  // namespace tqx::engine
