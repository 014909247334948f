/*
 * Drives the desktop front end through one profiling session with no one at the controls, and
 * saves a PNG picture of each window state. RunScreenshotTour copies the install into a temporary
 * folder and builds the application with an operator that records its messages. It gives the front
 * end file-dialog services that answer with whatever path the Tour last put in the shared nextFile
 * string, emptying it as they do. Once the main window opens, Tour::Run walks the workflow from
 * the main window to the result, ShootDialogs shows the stand-alone dialogs one at a time, and the
 * main window is cancelled. Timeouts, unwritten pictures and recorded messages each count as a
 * failure in the exit status.
 */
#include "screenshot_tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <functional>

#include "engine/planes/image_file.h"
#include "core/application.h"
#include "base/clock.h"
#include "synthetic/reference_colours.h"
#include "synthetic/synth_scan.h"
#include "c_about.h"
#include "c_calibrate.h"
#include "c_image_wnd.h"
#include "c_instruct.h"
#include "c_main.h"
#include "c_result.h"
#include "c_scanner_info.h"
#include "c_save_profile.h"
#include "control_view.h"
#include "desktop_front_end.h"
#include "desktop_services.h"
#include "install_copy.h"
#include "menu_button.h"
#include "qt_operator.h"
#include "qt_points.h"
#include "qt_text.h"
#include "warm_up_dialog.h"
#include "whole_cali_progress.h"
#include "whole_calib_dlg.h"
#include "workflow/main_window_opening.h"

namespace tqx::ui {
namespace {

namespace fs = std::filesystem;
namespace ctl = workflow::control;

// Each Await gives up after 60 seconds and records the step as timed out.
constexpr int kStepTimeoutMs = 60000;
// Height in pixels of the title bar painted above titled windows, because the offscreen platform
// draws none.
constexpr int kTitleBar = 24;
// The warm-up dialog as a lamp switched on 10 seconds ago shows it.
constexpr int kWarmUpShown = 290;
// The calibration's progress window part of the way.
constexpr int kCalibrationShown = 40;

// The predicate is checked before any event is processed, so a state that already holds returns at
// once; otherwise events are processed, waiting up to 20 ms for more, until it holds or the
// timeout passes.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kStepTimeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Does nothing when the lookup gives null, so a missing control simply makes the following Await
// time out.
void Click(const QWidget& window, int id) {
    if (auto* button = Control<QAbstractButton>(window, id)) button->click();
}

// Press and release are sent synchronously at a widget-local point; the release carries NoButton
// as the held buttons, since nothing is pressed after it.
void ClickAt(QWidget& widget, const QPoint& p) {
    const QPointF global = widget.mapToGlobal(QPointF(p));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// Hidden instances are skipped, so a dialog closed earlier in the tour is not mistaken for the
// current one; gives null when none is visible.
template <typename T>
T* ShownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// A scan of the chosen target as another scanner program would save it,
// with its marks known: the marks and the overlay are then shown where they
// belong.
bool WriteTargetScan(const fs::path& reference, const fs::path& file, synth::SynthScan& scan) {
    synth::TargetColours colours;
    synth::ScanOptions options;
    // The scan is 1500 x 1000 pixels; the other render options keep their defaults.
    options.width = 1500;
    options.height = 1000;
    if (!synth::ReadReferenceColours(reference.string(), colours) || !synth::RenderScan(colours, options, scan)) return false;
    engine::RasterImage image;
    image.width = scan.width;
    image.height = scan.height;
    image.bitsPerSample = 16;
    // The 16-bit samples are copied byte for byte: a 1500 x 1000 scan holds 4,500,000 samples,
    // which is 9,000,000 bytes.
    image.pixels.resize(scan.pixels.size() * sizeof(uint16_t));
    std::memcpy(image.pixels.data(), scan.pixels.data(), image.pixels.size());
    return engine::WriteTiff(file, image).Ok();
}

class Tour {
public:
    Tour(fs::path folder, fs::path work, QString& nextFile)
        : folder_(std::move(folder)), work_(std::move(work)), nextFile_(nextFile) {}

    void Run(CMain& main, core::Application& app);
    void ShootDialogs(QWidget& owner);
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    // Callers use the result to stop the rest of their sequence, since later steps depend on this
    // state.
    bool Await(const char* what, const std::function<bool()>& done) {
        if (WaitFor(done)) return true;
        failures_.push_back(std::string("timed out waiting for ") + what);
        return false;
    }
    void Shoot(const char* name, QWidget& window, const std::vector<QWidget*>& above = {});
    workflow::ProfilingWindowModel* Profiling(CMain& main) { return main.Model().ProfilingWindow(); }
    // True only when the profiling window model exists and is not busy, which is why each step
    // waits on it before shooting.
    bool Idle(CMain& main) { return Profiling(main) && !Profiling(main)->Busy(); }
    void PlaceMarks(CMain& main, const synth::SynthScan& scan);
    void SaveAndShowResult(CMain& main);

    fs::path folder_;
    fs::path work_;
    // Shared with the file-question service: the Tour sets it just before the click that asks for
    // a file, and the service empties it when it answers.
    QString& nextFile_;
    std::vector<std::string> failures_;
};

// A window as the desktop shows it: its title bar (which the offscreen
// platform does not draw) above its contents.
bool HasTitleBar(const QWidget& window) {
    // Untitled windows, frameless windows and menus get no painted bar.
    return !window.windowTitle().isEmpty() && !(window.windowFlags() & Qt::FramelessWindowHint) &&
           !qobject_cast<const QMenu*>(&window);
}

QRect Framed(const QWidget& window) {
    // The window's geometry grown upward by the bar, so that the union of areas in Shoot leaves
    // room for it.
    return window.geometry().adjusted(0, HasTitleBar(window) ? -kTitleBar : 0, 0, 0);
}

void PaintWindow(QPainter& p, QWidget& window, const QPoint& at) {
    if (HasTitleBar(window)) {
        // The bar lies just above the contents' origin, which Framed has already left room for in
        // the picture.
        const QRect bar(at.x(), at.y() - kTitleBar, window.width(), kTitleBar);
        p.fillRect(bar, QColor(52, 72, 104));
        p.setPen(Qt::white);
        p.drawText(bar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    }
    p.drawPixmap(at, window.grab());
}

// The window with the windows above it (a menu, the instruction window)
// where they lie, as one picture.
void Tour::Shoot(const char* name, QWidget& window, const std::vector<QWidget*>& above) {
    // Example: a titled window at (100, 100) sized 800 x 600 frames to (100, 76) 800 x 624; with
    // an untitled menu at (120, 160) inside it, the picture stays 800 x 624 and the window is
    // painted at (0, 24).
    QRect area = Framed(window);
    for (QWidget* w : above)
        if (w && w->isVisible()) area |= Framed(*w);
    QPixmap picture(area.size());
    // Parts of the union covered by no window stay transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    PaintWindow(p, window, window.geometry().topLeft() - area.topLeft());
    for (QWidget* w : above)
        if (w && w->isVisible()) PaintWindow(p, *w, w->geometry().topLeft() - area.topLeft());
    // Painting must end before the pixmap is saved.
    p.end();
    const fs::path file = folder_ / (std::string(name) + ".png");
    // A failed write is recorded and the tour goes on.
    if (!picture.save(FromPath(file), "PNG")) failures_.push_back("could not write " + file.string());
}

void Tour::Run(CMain& main, core::Application& app) {
    Shoot("main", main);
    QMenu* types = main.MenuButton(ctl::kTypeButton)->Menu();
    // The menu opens just below the Type button, as a click on the button would place it.
    types->popup(main.MenuButton(ctl::kTypeButton)->mapToGlobal(QPoint(0, main.MenuButton(ctl::kTypeButton)->height())));
    if (Await("the Type menu", [&] { return types->isVisible(); })) Shoot("type-menu", main, {types});
    // Hidden so that it does not appear in the later pictures of the main window.
    types->hide();
    // The program's own scanner information window (the managers have none).
    main.WindowMenu()->findChild<QAction*>(ControlName(base::text::kGetScannerInfo))->trigger();
    // The window is looked up as a child of the main window after the action runs; accepting
    // closes it before the profiling starts.
    if (auto* info = main.findChild<CScannerInfo*>(); info && Await("the scanner information", [&] { return info->isVisible(); })) {
        Shoot("scanner-info", *info);
        info->accept();
    }

    synth::SynthScan scan;
    const fs::path scanFile = work_ / "target-scan.tif";
    // A failed scan is recorded but the tour goes on; opening it later then times out.
    if (!WriteTargetScan(app.GetSession().Types().ReferencePath(), scanFile, scan))
        failures_.push_back("no scan of the chosen target could be made");

    Click(main, ctl::kStartProfiling);
    // The first picture needs both the model idle and the instruction window open.
    if (!Await("the first preview", [&] { return Idle(main) && Profiling(main)->InstructionWindowOpen(); })) return;
    CCalibrate& profiling = *main.Profiling();
    Shoot("preview", profiling, {profiling.Instruction()});

    Click(profiling, ctl::kScanOrPrevious);
    if (!Await("the scan", [&] { return Idle(main) && Profiling(main)->Alignment().HasScan(); })) return;
    Shoot("scan", profiling, {profiling.Instruction()});

    Click(profiling, ctl::kGotoStep1);
    // Must be set before kOpenScan, whose file question the service answers with this path.
    nextFile_ = FromPath(scanFile);
    Click(profiling, ctl::kOpenScan);
    if (!Await("the scan file", [&] { return Idle(main) && Profiling(main)->Alignment().HasScan(); })) return;
    // Marks are placed only after the opened file has become the alignment's scan, since their
    // view positions come from it.
    PlaceMarks(main, scan);
    Shoot("marks", profiling, {profiling.Instruction()});
    Click(profiling, ctl::kShowPatches);
    // Shot straight after the click, with no wait for the overlay.
    Shoot("patches", profiling, {profiling.Instruction()});
    SaveAndShowResult(main);
}

void Tour::PlaceMarks(CMain& main, const synth::SynthScan& scan) {
    // Each mark's pixel position in the rendered scan is converted to view coordinates by the
    // alignment, then clicked on the image view.
    for (const synth::MarkPoint& mark : {scan.UL, scan.UR, scan.BR}) {
        const base::ViewPoint at = Profiling(main)->Alignment().ImageToView(base::PixelPoint{mark.x, mark.y});
        ClickAt(*main.Profiling()->ImageView(), ToQPoint(at));
    }
    // The result is not checked: a timeout is already recorded and the save step follows
    // regardless.
    Await("the three marks", [&] { return Profiling(main)->Alignment().MarksPlaced() == 3; });
}

void Tour::SaveAndShowResult(CMain& main) {
    Click(*main.Profiling(), ctl::kPreviewOrCreate);
    CSaveProfile* save = nullptr;
    // The assignment inside the predicate keeps the dialog that was found.
    if (!Await("the save dialog", [&] { return (save = ShownWindow<CSaveProfile>()) != nullptr; })) return;
    const fs::path profiles = work_ / "profiles";
    fs::create_directories(profiles);
    // Set before Browse so the folder question is answered with the temporary profiles folder.
    nextFile_ = FromPath(profiles);
    Click(*save, ctl::kBrowse);
    Control<QComboBox>(*save, ctl::kFileName)->setEditText("TQX tour");
    Control<QComboBox>(*save, ctl::kDescription)->setEditText("TQX screenshots");
    Shoot("save", *save);
    // Accepting the dialog saves the profile and leads to the result window.
    Click(*save, ctl::kOk);
    CResult* result = nullptr;
    if (!Await("the result", [&] { return (result = ShownWindow<CResult>()) != nullptr; })) return;
    Shoot("result", *result);
    Click(*result, ctl::kOk);
    // The model's profiling gone means the main window has taken over again.
    Await("the main window's return", [&] { return !main.Model().Profiling(); });
}

void Tour::ShootDialogs(QWidget& owner) {
    // Each dialog below is shown, shot and then closed or hidden; all are owned by the main window
    // and destroyed at the end of their scope.
    TWWarmUpDlg warmUp(kWarmUpShown, &owner);
    warmUp.show();
    Shoot("warm-up", warmUp);
    warmUp.reject();
    QMessageBox box(QMessageBox::Critical, Text(base::msg::kErrorCaption),
                    FromUtf8(base::FormatMessage(base::msg::kNoTargetType, "/home/operator/.local/share/tqx/Q60")),
                    QMessageBox::Ok, &owner);
    box.show();
    Shoot("message", box);
    box.close();
    const std::pair<int, const char*> prompts[] = {{workflow::kPromptPrepare, "calibration-prepare"},
                                                   {workflow::kPromptConnectAdapter, "calibration-adapter"},
                                                   {workflow::kPromptFinished, "calibration-finished"}};
    for (const auto& [mode, name] : prompts) {
        // One dialog per prompt mode, each shot under its own file name.
        WholeCalibDlg prompt(mode, {}, &owner);
        prompt.show();
        Shoot(name, prompt);
        prompt.hide();
    }
    scanner::CalibrationProgress progress;
    // The progress is set before the window is made from it, and Refresh draws that value before
    // the picture.
    progress.value = kCalibrationShown;
    WholeCaliProgress calibrating(progress, &owner);
    calibrating.Begin();
    calibrating.Refresh();
    Shoot("calibration-progress", calibrating);
    calibrating.End();
    CAbout about(&owner);
    about.show();
    Shoot("about", about);
    about.close();
    // A CAbout with no owner, shot as the splash.
    CAbout splash;
    splash.show();
    Shoot("splash", splash);
    splash.close();
}

// The offscreen platform says what it cannot do (raise a window, grab the
// keyboard) at every turn; none of it matters for pictures.
QtMessageHandler g_standardMessages = nullptr;

// Only messages starting with that text are dropped; all others go on to the handler that was
// installed before, when there was one.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    if (g_standardMessages) g_standardMessages(type, context, message);
}

}  // namespace

void UseOffscreenDesktop() {
    // Computed once per process and named with the process id, so that runs at the same time do
    // not share a file; the JSON is written again on each call.
    static const fs::path config = fs::temp_directory_path() / ("tqx-offscreen-" + std::to_string(getpid()) + ".json");
    std::ofstream(config) << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    // Takes effect only when set before QApplication is created, as main does.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
}

int RunScreenshotTour(const fs::path& programDirectory, const fs::path& folder) {
    // The previous handler is kept so that QuietOffscreen can pass other messages on to it.
    g_standardMessages = qInstallMessageHandler(QuietOffscreen);
    std::error_code ignored;
    // Errors are ignored here; a folder that cannot be made shows up later as pictures that could
    // not be written.
    fs::create_directories(folder, ignored);
    QTemporaryDir work;
    base::ProgramPaths paths;
    std::string error;
    // The application runs on a copy of the install in the temporary folder, which is removed when
    // work goes out of scope.
    if (!work.isValid() || !CopyInstall(base::ProgramPaths::ForProgramIn(programDirectory),
                                        ToPath(work.path()) / "install", paths, error)) {
        std::fprintf(stderr, "tqx-screenshots: no private copy of the install: %s\n", error.c_str());
        return 1;
    }
    QtOperator op;
    // With recording on, each message box the program would show is kept instead and counted as a
    // failure after the run.
    op.Record(true);
    base::SteadyClock clock;
    core::Application app(paths, op, clock);
    // The tour's profiles are pictures' props, not the user's scanner's.
    app.GetSession().SetColordRegistration(false);
    QString nextFile;
    // The first service answers every file question with nextFile and leaves it empty, so each
    // answer is used once; the second always reports success.
    const DesktopServices services{[&nextFile](QWidget*, const FileQuestion&) { return std::exchange(nextFile, {}); },
                                   [](const std::optional<std::string>&, const fs::path&) { return true; }};
    DesktopFrontEnd frontEnd(app, op, services);
    Tour tour(folder, ToPath(work.path()), nextFile);
    // The whole tour runs inside the opened callback and ends by clicking Cancel on the main
    // window.
    frontEnd.onOpened = [&](CMain& main) {
        tour.Run(main, app);
        tour.ShootDialogs(main);
        Click(main, ctl::kCancel);
    };
    const int started = app.Run(frontEnd);
    // A non-zero result from the run counts as one failure; recorded messages and tour failures
    // add one each.
    int failures = started == 0 ? 0 : 1;
    for (const QtOperator::Recorded& box : op.RecordedBoxes()) {
        std::fprintf(stderr, "tqx-screenshots: message during the tour: %s\n", box.text.toLocal8Bit().constData());
        ++failures;
    }
    for (const std::string& failure : tour.Failures()) {
        std::fprintf(stderr, "tqx-screenshots: %s\n", failure.c_str());
        ++failures;
    }
    if (failures == 0) std::printf("screenshots of the windows written to %s\n", folder.c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace tqx::ui
