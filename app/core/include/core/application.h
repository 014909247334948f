// The application core: start-up in its order (resource library, the write
// test of the colour directory, the splash, binding the sibling libraries,
// the scanner object), the main window's run, and shutdown. One object per
// run of the program; every front end starts through it, and it owns the
// session that the windows drive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/dynamic_library.h"
#include "base/program_paths.h"
#include "core/session.h"
#include "core/sibling_libraries.h"

namespace tqx::scanner {
class CScan;
}  // namespace tqx::scanner

namespace tqx::base {
class Operator;
}  // namespace tqx::base

namespace tqx::core {

// The parts of start-up that are windows.
class ApplicationFrontEnd {
public:
    virtual ~ApplicationFrontEnd() = default;
    // The main window object, not yet shown.
    virtual void CreateMainWindow() = 0;
    virtual void ShowSplash() = 0;
    virtual void DestroySplash() = 0;
    // The worker that shows the complete calibration's progress.
    virtual void StartCalibrationWorker() = 0;
    // Runs the main window until it ends. Its initialisation calls
    // Application::InitialiseMainWindow.
    virtual void RunMainWindow() = 0;
};

inline constexpr int64_t kSplashMilliseconds = 2000;
// How much longer the splash must stay, in milliseconds, so that it is up
// kSplashMilliseconds after the program's start; a clock that went back
// never keeps it longer than that.
int64_t SplashRemainingMs(int64_t startMs, int64_t nowMs);
inline constexpr const char* kColourDirectoryProbe = "Temp.tmp";

class Application {
public:
    Application(base::ProgramPaths paths, base::Operator& op, base::Clock& clock);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up, the main window and shutdown; the one part of the core that
    // shows what went wrong, as start-up is the program's own run. 0 after a
    // run of the main window, 1 when start-up failed.
    int Run(ApplicationFrontEnd& frontEnd);

    // The steps of start-up, for front ends that need only some (tqx-cli),
    // which show what the steps return.
    void LoadResources();
    // Fails with the warning 2021 when the colour directory cannot be written.
    base::Status TestColourDirectory();
    base::Status BindLibraries();
    // The scanner object and its search for scanners (EnumerateScanners):
    // ok with the notice 2019 when unsupported scanners are beside the open
    // one. A colour-matching library that does not start fails without a word.
    // When the search finds no scanner to use (2005, 2011, 2018) start-up
    // fails, or, with kGoOn, goes on with that message as a notice: the
    // session then has no scanner (profiles of the generic scanner from scan
    // files) and the scanner object stays for "&Scanner Probe" to search again.
    enum class WithoutScanner { kFail, kGoOn };
    base::Status InitialiseScanner(WithoutScanner without = WithoutScanner::kFail);
    // For a front end that works without a scanner (a profile made from a
    // scan file): the session gets the bound libraries only.
    void AttachLibrariesOnly();

    // The main window's initialisation: the Model and Media menus, the
    // catalogue and the Type menu (showing 2018 when the scanner offers no
    // media), then the splash's rest of its 2000 ms. False when the Media
    // menu is empty: the main window then ends.
    bool InitialiseMainWindow(ApplicationFrontEnd& frontEnd);
    // How long the splash must still stay up (a front end with an event loop
    // may wait for it by a timer instead).
    int64_t SplashRemainingMilliseconds();
    void WaitForSplash(ApplicationFrontEnd& frontEnd);

    // "&Scanner Probe": enumerates again; only when a supported scanner opens
    // alone are the settings written and the menus filled again (a Media
    // menu left empty is the notice 2018). Otherwise it fails without a word
    // and the menus stay as they were, and so does the scanner in use: the
    // one the Model menu shows, whichever the search opened.
    base::Status Rescan();

    // Shutdown's order: CM_Terminate, the scanner object, the sibling
    // libraries, the settings (only after a successful start-up), the
    // resource library. Runs once; the destructor runs it when needed.
    void Shutdown();

    // The installed input profiles of a scanner and media, from the
    // colour-matching library.
    std::vector<std::filesystem::path> InstalledInputProfiles(uint16_t modelCode, uint16_t modelVariant,
                                                             int mediaIndex) const;

    Session& GetSession() { return session_; }
    scanner::CScan* Scanner() { return scanner_.get(); }
    SiblingLibraries& Libraries() { return libraries_; }
    const base::ProgramPaths& Paths() const { return paths_; }
    base::Operator& GetOperator() { return op_; }
    // What the last search for scanners found.
    const base::Status& Enumeration() const { return enumeration_; }
    bool ResourcesLoaded() const { return resources_.IsOpen(); }
    bool StartedUp() const { return started_; }

private:
    void FreeResources();
    void EndScanner();

    base::ProgramPaths paths_;
    base::Operator& op_;
    base::Clock& clock_;
    base::DynamicLibrary resources_;
    SiblingLibraries libraries_;
    std::unique_ptr<scanner::CScan> scanner_;
    Session session_;
    int64_t startTime_ = 0;
    base::Status enumeration_;
    bool colourMatchingInitialised_ = false;
    bool started_ = false;
    bool shutDown_ = false;
};

}  // namespace tqx::core
