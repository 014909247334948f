/*
 * Runs the program's start-up and shut-down around a front end. Run loads the string resources,
 * checks that the colour directory can be written, binds the libraries and sets up the scanner
 * object and the colour-matching library before handing control to the front end's main window.
 * The scanner object, the colour-matching flag and the session's attachment are state that
 * InitialiseScanner sets and EndScanner undoes. Shutdown does its work once, from Run or from the
 * destructor, and writes settings only if the session was started. Splash timing counts from
 * startTime_, which Run sets just before the main window is created.
 */
#include "core/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "scanner/cscan.h"
#include "base/operator.h"
#include "base/string_table.h"
#include "base/temporary_file.h"
#include "tqxres.h"

namespace tqx::core {
namespace fs = std::filesystem;

Application::Application(base::ProgramPaths paths, base::Operator& op, base::Clock& clock)
    : paths_(std::move(paths)), op_(op), clock_(clock), session_(paths_) {}

Application::~Application() { Shutdown(); }

// Each failing stage undoes what the earlier stages set up before returning 1: resources always,
// and the libraries too once they are bound. Returns 0 after the main window's loop ends.
int Application::Run(ApplicationFrontEnd& frontEnd) {
    LoadResources();
    if (const base::Status writable = TestColourDirectory(); !writable) {
        op_.Show(writable);
        FreeResources();
        return 1;
    }
    startTime_ = clock_.NowMilliseconds();
    frontEnd.CreateMainWindow();
    frontEnd.ShowSplash();
    if (const base::Status bound = BindLibraries(); !bound) {
        op_.Show(bound);
        frontEnd.DestroySplash();
        FreeResources();
        return 1;
    }
    // Without a scanner the program still profiles scans made elsewhere.
    const base::Status scanner = InitialiseScanner(WithoutScanner::kGoOn);
    op_.Show(scanner);
    if (!scanner) {
        libraries_.FreeAll();
        frontEnd.DestroySplash();
        FreeResources();
        return 1;
    }
    // The calibration worker starts only when a scanner was enumerated and that scanner asks for
    // complete calibration.
    if (enumeration_ && scanner_->NeedsCompleteCalibration()) frontEnd.StartCalibrationWorker();
    frontEnd.RunMainWindow();
    Shutdown();
    return 0;
}

// If the library has no string entry, it is closed again and UseResourceStrings is never given a
// lookup.
void Application::LoadResources() {
    // Beside the program first, then wherever the system finds libraries.
    if (!resources_.Open(paths_.LibraryDirectory() / tqxres::kLibraryName)) (void)resources_.Open(tqxres::kLibraryName);
    if (!resources_.IsOpen()) return;
    auto lookup = resources_.Entry<TQXResStringFn>(tqxres::kExportString);
    if (!lookup) {
        resources_.Close();
        return;
    }
    base::UseResourceStrings(lookup);
}

// The lookup comes from the library, so it is withdrawn before the library is closed.
void Application::FreeResources() {
    base::UseResourceStrings(nullptr);
    resources_.Close();
}

base::Status Application::TestColourDirectory() {
    std::error_code ignored;
    // Errors are ignored here; an unusable directory shows up as the probe's open failing below.
    fs::create_directories(paths_.colourDirectory, ignored);
    // Created new, never through a link: a "Temp.tmp" that is already there
    // (the operator's file, or a link to anywhere) is neither opened nor
    // removed, and the directory is tried with a name of our own instead.
    const fs::path probe = paths_.colourDirectory / kColourDirectoryProbe;
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return {};
    }
    // Any error other than "already there" (permission, read-only, missing directory) means the
    // directory cannot be written.
    if (errno != EEXIST) return base::Message::Warning(base::msg::kNotAuthorised, paths_.colourDirectory.string());
    // Only whether a file can be created matters, so the reserved file is removed at once.
    base::Result<fs::path> own = base::ReserveTemporaryFile(probe);
    if (!own) return base::Message::Warning(base::msg::kNotAuthorised, paths_.colourDirectory.string());
    ::unlink(own->c_str());
    return {};
}

base::Status Application::BindLibraries() { return libraries_.Bind(paths_); }

// The scanner object is built first but dropped again when the colour-matching library cannot
// start. Only after that is enumeration tried. With kFail and no scanner, EndScanner tears
// everything down. Otherwise the session is attached, with the scanner only when enumeration
// succeeded, and started_ makes Shutdown write the settings.
base::Status Application::InitialiseScanner(WithoutScanner without) {
    const scanner::DriverEditions& editions = libraries_.Editions();
    scanner_ = std::make_unique<scanner::CScan>(libraries_.ScannerManagers().Slots(), editions.newDriverGeneration,
                                                paths_.windowsFolder);
    const ColourMatchingEntries& cm = libraries_.ColourMatching();
    if (!cm.initialize || cm.initialize(paths_.colourDirectory.c_str(), 0) == 0) {
        scanner_.reset();
        return base::Message();
    }
    colourMatchingInitialised_ = true;
    enumeration_ = scanner_->EnumerateScanners();
    if (!enumeration_ && without == WithoutScanner::kFail) {
        EndScanner();
        return enumeration_;
    }
    session_.Attach(enumeration_ ? scanner_.get() : nullptr, libraries_.Builder(), &libraries_.Editions());
    started_ = true;
    if (enumeration_) return enumeration_;
    // No scanner: success, with the search's failure kept as a notice.
    base::Status goesOn;
    goesOn.AddNotice(enumeration_.Failure());
    return goesOn;
}

// A session with the libraries but no scanner; started_ still makes Shutdown save the settings.
void Application::AttachLibrariesOnly() {
    session_.Attach(nullptr, libraries_.Builder(), &libraries_.Editions());
    started_ = true;
}

// A failed scanner initialisation ends the colour-matching library's use too.
void Application::EndScanner() {
    // terminate is called only when initialize succeeded and the library exports it.
    if (colourMatchingInitialised_ && libraries_.ColourMatching().terminate) libraries_.ColourMatching().terminate();
    colourMatchingInitialised_ = false;
    // The session is detached before the scanner object is destroyed, so it is never left holding
    // a pointer to it.
    session_.Attach(nullptr, nullptr, nullptr);
    scanner_.reset();
}

bool Application::InitialiseMainWindow(ApplicationFrontEnd& frontEnd) {
    op_.Show(session_.FillMenus(true));
    WaitForSplash(frontEnd);
    return session_.Choices().StartProfilingEnabled();
}

// Remaining splash time, clamped to 0..kSplashMilliseconds. For example, a start at 1000 and now
// 1400 leave kSplashMilliseconds − 400. A clock that reads earlier than the start is clamped to
// the full time.
int64_t SplashRemainingMs(int64_t startMs, int64_t nowMs) {
    return std::clamp<int64_t>(kSplashMilliseconds - (nowMs - startMs), 0, kSplashMilliseconds);
}

int64_t Application::SplashRemainingMilliseconds() { return SplashRemainingMs(startTime_, clock_.NowMilliseconds()); }

void Application::WaitForSplash(ApplicationFrontEnd& frontEnd) {
    // The remaining time is read again after each sleep, so a sleep that returns early is topped
    // up.
    for (int64_t rest = SplashRemainingMilliseconds(); rest > 0; rest = SplashRemainingMilliseconds())
        clock_.SleepMilliseconds(rest);
    frontEnd.DestroySplash();
}

// A failed search or an unsupported device puts the old selection back on the scanner and fails.
base::Status Application::Rescan() {
    if (!scanner_) return base::Message();
    enumeration_ = scanner_->EnumerateScanners();
    if (!enumeration_ || scanner_->SomeUnsupported()) {
        session_.ReselectScanner();
        return base::Message();
    }
    const uint16_t previousModel = session_.Choices().ModelCode();
    (void)session_.WriteSettings();
    // A program that started without a scanner has one from now on.
    session_.Attach(scanner_.get(), libraries_.Builder(), &libraries_.Editions());
    session_.Choices() = ScannerChoices{};
    base::Status rescanned;
    // A menu failure becomes a notice; the rescan itself still succeeds.
    if (base::Status menus = session_.FillScannerMenus(); !menus) rescanned.AddNotice(menus.Failure());
    // The catalogue stays as it was built: only a choice in the Model menu
    // builds it again.
    if (session_.Choices().ModelCode() != previousModel) {
        const TypeMenu::Media types{session_.Choices().reflective(), session_.Choices().SmallTransparencyArea()};
        session_.Types().Build(types, paths_.settingsFile);
    }
    return rescanned;
}

// Order matters: EndScanner calls the colour-matching library's terminate before the libraries are
// freed, and the resource strings stay available until the very end.
void Application::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    EndScanner();
    libraries_.FreeAll();
    if (started_) (void)session_.WriteSettings();
    FreeResources();
}

// Returns an empty list when the library has no enumInputProfile entry or was never initialised.
std::vector<fs::path> Application::InstalledInputProfiles(uint16_t modelCode, uint16_t modelVariant,
                                                         int mediaIndex) const {
    std::vector<fs::path> profiles;
    const ColourMatchingEntries& cm = libraries_.ColourMatching();
    if (!cm.enumInputProfile || !colourMatchingInitialised_) return profiles;
    const uint8_t* list = nullptr;
    const int32_t count = cm.enumInputProfile(&list, 0, modelCode, modelVariant, 0, mediaIndex);
    // A null list or a count of zero or less adds nothing.
    for (int32_t i = 0; list && i < count; ++i) {
        // Records have a fixed size and keep the path at kRecPath. strnlen cuts a path that has no
        // terminator at kRecPathSize bytes.
        const char* path = reinterpret_cast<const char*>(list + size_t(i) * vtxcms::kRecordSize + vtxcms::kRecPath);
        profiles.emplace_back(std::string(path, strnlen(path, vtxcms::kRecPathSize)));
    }
    return profiles;
}

}  // namespace tqx::core
