/*
 * Builds the main dialog from the session's menus and sends each button press, menu choice and
 * window-menu command to the main window model. It then carries out, one by one, the effects the
 * model returns, and re-renders the controls from the model. Opening takes two steps: Open fills
 * the menus and fixes the size, and a timer later calls FinishOpening, which destroys the splash
 * and either shows the window or ends at once. The profiling window lives behind a guarded
 * pointer. It is created by the CreateProfilingWindow effect and removed by DestroyProfilingWindow
 * or the destructor, and menu choices are ignored while it exists.
 */
#include "c_main.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "scanner/cscan.h"
#include "core/application.h"
#include "core/scanner_report.h"
#include "scanhost_protocol.h"
#include "c_about.h"
#include "c_calibrate.h"
#include "c_scanner_info.h"
#include "calibration_worker.h"
#include "desktop_services.h"
#include "menu_button.h"
#include "qt_operator.h"
#include "qt_points.h"
#include "qt_text.h"
#include "screen_rects.h"
#include "warm_up_runner.h"
#include "workflow/chosen_file.h"
#include "workflow/instruction_steps.h"
#include "workflow/window_placement.h"

namespace tqx::ui {
namespace {

namespace ctl = workflow::control;
using workflow::MainWindowEffect;

// Each drop-down button gets this fixed width, so the Model, Media and Type buttons line up in
// their grids.
constexpr int kMenuButtonWidth = 260;

// These are the ids Render hands to the control view, so these six take their state from the
// model's controls; the drop-down menus themselves come from RenderMenus.
constexpr std::initializer_list<int> kControls = {ctl::kStartProfiling, ctl::kCancel,     ctl::kMainHelp,
                                                  ctl::kModelButton,    ctl::kMediaButton, ctl::kTypeButton};

// Where the operator adds reference files: the installed folder when the
// program may write it, else the user's own beside it.
std::string AddedReferenceFolder(const base::ProgramPaths& paths) {
    // When UserReferenceFolder returns an empty path, the ternary falls back to the installed
    // ReferenceFolder.
    const std::filesystem::path user = paths.UserReferenceFolder();
    return (user.empty() ? paths.ReferenceFolder() : user).string();
}

// Puts a caption label in column 0 and the field in column 1 of the given row, and returns the
// field so calls can nest.
QWidget* Labelled(QGridLayout* grid, int row, int labelId, QWidget* field) {
    grid->addWidget(new QLabel(Text(labelId)), row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

}  // namespace

// Only builds the widgets; the menus are filled and the controls rendered later, in Open.
CMain::CMain(const ProfilingContext& context, CalibrationWorker& calibration, std::function<void()> destroySplash)
    : context_(context),
      calibration_(calibration),
      destroySplash_(std::move(destroySplash)),
      windowMenu_(new QMenu(Text(base::ui::kWindowMenu), this)) {
    setWindowTitle(Text(base::ui::kProgramCaption));
    auto* menuBar = new QMenuBar(this);
    menuBar->addMenu(windowMenu_);
    // Each command's action is named after its id, which is how Render finds it again to enable or
    // gray it; a separator goes just before About.
    for (int command : workflow::kAddedWindowCommands) {
        if (command == base::text::kAbout) windowMenu_->addSeparator();
        QAction* action = windowMenu_->addAction(Text(command), this, [this, command] { WindowCommand(command); });
        action->setObjectName(ControlName(command));
    }

    // Ties each menu button's commandChosen to Choose with that button's own id, so Choose knows
    // which of the three menus the command came from.
    auto buttonFor = [this](int id) {
        auto* button = new CMenuButton(id);
        button->setFixedWidth(kMenuButtonWidth);
        connect(button, &CMenuButton::commandChosen, this, [this, id](int command) { Choose(id, command); });
        return button;
    };
    auto* scanner = new QGroupBox(Text(base::ui::kScannerGroup));
    auto* scannerGrid = new QGridLayout(scanner);
    Labelled(scannerGrid, 0, base::ui::kModelLabel, buttonFor(ctl::kModelButton));
    Labelled(scannerGrid, 1, base::ui::kMediaLabel, buttonFor(ctl::kMediaButton));
    auto* target = new QGroupBox(Text(base::ui::kTargetGroup));
    auto* targetGrid = new QGridLayout(target);
    Labelled(targetGrid, 0, base::ui::kTypeLabel, buttonFor(ctl::kTypeButton));
    auto* note = Named(
        new QLabel(FromUtf8(base::FormatMessage(base::ui::kTargetNote, AddedReferenceFolder(context.app.Paths())))),
        ctl::kTargetNote);
    note->setWordWrap(true);

    auto* choices = new QVBoxLayout;
    choices->addWidget(scanner);
    choices->addWidget(target);
    choices->addWidget(note);
    auto* buttons = new QVBoxLayout;
    // These buttons are given no state here; Render sets their state from the model each time,
    // finding them by the ids passed to Named.
    for (int id : {ctl::kStartProfiling, ctl::kCancel, ctl::kMainHelp}) {
        auto* button = Named(new QPushButton, id);
        connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // The dialog's own layout: the menu bar sits on top, the choices column stretches, and the
    // buttons column keeps its natural width.
    auto* columns = new QHBoxLayout(this);
    columns->setMenuBar(menuBar);
    columns->addLayout(choices, 1);
    columns->addLayout(buttons);
    setFixedWidth(520);
}

// A profiling window still there goes with the main window, not later.
CMain::~CMain() {
    // The guarded pointer is empty if the window is already gone; otherwise Detach comes before
    // delete, in the same order as DestroyProfilingWindow.
    if (!profiling_) return;
    profiling_->Detach();
    delete profiling_.data();
}

// Looks the button up by control id; RenderMenus relies on all three having been built in the
// constructor.
CMenuButton* CMain::MenuButton(int controlId) const { return Control<CMenuButton>(*this, controlId); }

// The status from FillMenus reaches the operator first; media availability then tells the model
// whether Start Profiling may be pressed.
void CMain::Open() {
    core::Session& session = context_.app.GetSession();
    context_.op.Show(session.FillMenus(true));
    model_.SetMediaAvailable(session.Choices().StartProfilingEnabled());
    RenderMenus();
    Render();
    // Neither sized nor maximised.
    adjustSize();
    // The size that adjustSize chose becomes both the minimum and the maximum.
    setFixedSize(size());
    // The splash stays until 2000 ms after the program's start.
    QTimer::singleShot(static_cast<int>(context_.app.SplashRemainingMilliseconds()), this, &CMain::FinishOpening);
}

// Order matters here: the splash goes first, then the window is centred and shown before the
// start-up calibration check, which gets this window as its owner.
void CMain::FinishOpening() {
    if (destroySplash_) destroySplash_();
    // A scanner that offers no media has had its message 2018.
    if (!context_.app.GetSession().Choices().StartProfilingEnabled()) {
        // ended is emitted without opened; the window was never shown.
        emit ended();
        return;
    }
    // Centred on the available screen with no owner rectangle, unlike the profiling window, which
    // centres over this one.
    const base::ScreenRect place =
        workflow::CentreOnScreen(ScreenRectOf(frameGeometry()), std::nullopt, AvailableScreen(this));
    move(ToQPoint(place.TopLeft()));
    show();
    scanner::CScan* scanner = context_.app.Scanner();
    // The check runs only when a scanner is in use and needs a complete calibration; if
    // RunStartUpCheck returns false, the program ends instead of emitting opened.
    if (scanner && context_.app.GetSession().ScannerInUse() && scanner->NeedsCompleteCalibration() &&
        !calibration_.RunStartUpCheck(*scanner, this)) {
        emit ended();
        return;
    }
    emit opened();
}

void CMain::Render() {
    // An added command whose action cannot be found by name is skipped rather than enabled.
    controls_.Render(*this, model_.Controls(), kControls);
    for (int command : workflow::kAddedWindowCommands)
        if (QAction* action = windowMenu_->findChild<QAction*>(ControlName(command)))
            action->setEnabled(model_.WindowCommandEnabled(command));
}

void CMain::RenderMenus() {
    const core::Session& session = context_.app.GetSession();
    const core::ScannerChoices& choices = session.Choices();
    // The fourth field, padToButton for type items, is true only for the first model entry and the
    // first media entry, because each list is still empty when its first entry is pushed.
    std::vector<MenuButtonItem> models, media, types;
    for (const core::ModelEntry& e : choices.Models())
        models.push_back({false, e.command, FromUtf8(e.caption), models.empty()});
    // Without a scanner the menu says so, and profiles come from scan files.
    const QString noScanner = Text(base::ui::kNoScannerConnected);
    // The placeholder carries kModelCommandBase, the same command the model button is given when
    // no model is checked.
    if (models.empty()) models.push_back({false, core::kModelCommandBase, noScanner, true});
    for (const core::MediaEntry& e : choices.Media())
        media.push_back({false, e.command, FromUtf8(e.caption), media.empty()});
    for (const core::TypeMenuItem& e : session.Types().Items())
        types.push_back({e.separator, e.command, FromUtf8(e.text), e.padToButton});
    // A negative index means nothing is checked: the model button then shows the placeholder, and
    // the media button gets command 0. For example, a CheckedModel of 2 selects
    // Models()[2].command.
    const int model = choices.CheckedModel(), medium = choices.CheckedMedia();
    MenuButton(ctl::kModelButton)
        ->SetMenu(models, model < 0 ? core::kModelCommandBase : choices.Models()[size_t(model)].command,
                  model < 0 ? noScanner : FromUtf8(choices.ModelCaption()));
    MenuButton(ctl::kMediaButton)->SetMenu(media, medium < 0 ? 0 : choices.Media()[size_t(medium)].command,
                                           FromUtf8(choices.MediaCaption()));
    MenuButton(ctl::kTypeButton)->SetMenu(types, session.Types().CheckedCommand(),
                                          FromUtf8(session.Types().ButtonCaption()));
}

// Start Profiling needs session facts the model does not hold, so it goes through StartProfiling;
// every other id goes straight to the model.
void CMain::Press(int controlId) {
    if (controlId == ctl::kStartProfiling) {
        StartProfiling();
        return;
    }
    Carry(model_.Press(controlId));
}

void CMain::StartProfiling() {
    // hasReference is true when the checked type has a companion path; the model decides its
    // effects from this, the operator and the folder where references are added.
    const bool hasReference = !context_.app.GetSession().Types().CompanionPath().empty();
    Carry(model_.PressStartProfiling(hasReference, context_.op, AddedReferenceFolder(context_.app.Paths())));
}

// After any choice, media availability is recomputed and both the menus and the controls are
// re-rendered, since the session's menus may differ afterwards.
void CMain::Choose(int controlId, int command) {
    // The choices stay as they are while a profiling window exists.
    if (model_.Profiling()) return;
    core::Session& session = context_.app.GetSession();
    // Only the model choice's status is shown to the operator; the media and type choices are
    // applied without showing a result.
    if (controlId == ctl::kModelButton) context_.op.Show(session.ChooseModel(command));
    if (controlId == ctl::kMediaButton) session.ChooseMedia(command);
    if (controlId == ctl::kTypeButton) {
        // The select-file entry is not a type of its own: the type changes only if the file dialog
        // returns a usable file.
        if (command == core::kSelectTargetFileCommand) {
            ChooseCustomTarget();
        } else {
            session.ChooseType(command);
        }
    }
    model_.SetMediaAvailable(session.Choices().StartProfilingEnabled());
    RenderMenus();
    Render();
}

void CMain::ChooseCustomTarget() {
    core::Session& session = context_.app.GetSession();
    const QString chosen = context_.services.chooseFile(
        this, FileQuestion{Text(base::text::kSelectTargetFile), FromPath(session.Types().LastCustomPath()), {}, false});
    // An empty answer is Cancel, and the session keeps its current type.
    if (chosen.isEmpty()) return;
    // Looked at before the reader opens it on this thread.
    const base::Status usable = workflow::CheckChosenFile(ToPath(chosen));
    // If the check fails, its status is shown and the session is untouched; otherwise the status
    // from ChooseCustomTarget is shown.
    context_.op.Show(usable ? session.ChooseCustomTarget(ToPath(chosen)) : usable);
}

void CMain::WindowCommand(int commandId) { Carry(model_.WindowCommand(commandId)); }

// Esc and the close box end the program as Close does, and like it not
// while a profiling window is open (the model refuses then).
void CMain::reject() { Press(ctl::kCancel); }

void CMain::closeEvent(QCloseEvent* event) {
    // The event is always ignored, so the window never closes by itself; any ending comes from the
    // effects the model returns for Cancel.
    event->ignore();
    Press(ctl::kCancel);
}

void CMain::Carry(const workflow::MainWindowEffects& effects) {
    // Effects run in the order the model listed them, with one Render after the last. Carry is
    // re-entered from the warm-up callback and from EndProfiling.
    for (MainWindowEffect effect : effects) CarryOne(effect);
    Render();
}

// Gathers what the profiling model needs once warm-up passes: the image view's size as a rectangle
// at the origin, inner marks chosen from the film and the checked type text, the Kodak flag, and
// whether a scanner is in use.
workflow::ProfilingSetup CMain::Setup() const {
    const core::Session& session = context_.app.GetSession();
    workflow::ProfilingSetup setup;
    setup.imageView = base::ViewRect{0, 0, context_.imageView.width(), context_.imageView.height()};
    setup.innerMarks = workflow::UsesInnerMarks(session.film(), session.Types().CheckedText());
    setup.kodakTarget = session.Types().KodakTarget();
    setup.scannerInUse = session.ScannerInUse();
    return setup;
}

void CMain::CarryOne(MainWindowEffect effect) {
    scanner::CScan* scanner = context_.app.Scanner();
    switch (effect) {
    case MainWindowEffect::RunWarmUpGate: {
        // Feeds the warm-up result back into the model, together with this window's frame
        // rectangle and the setup, and carries out the effects that come back.
        auto passed = [this](bool passed) { Carry(model_.WarmUpEnded(passed, ScreenRectOf(frameGeometry()), Setup())); };
        // No lamp to wait for without a scanner.
        if (!context_.app.GetSession().ScannerInUse()) {
            passed(true);
            break;
        }
        RunWarmUp(*scanner, context_.app.GetSession().film(), this, context_.op, context_.clock, passed);
        break;
    }
    case MainWindowEffect::CreateProfilingWindow:
        OpenProfilingWindow();
        break;
    case MainWindowEffect::StartFirstPreview:
        // The guarded pointer is checked because the profiling window may already be gone.
        if (profiling_) profiling_->Carry(model_.ProfilingWindow()->StartFirstPreview());
        break;
    case MainWindowEffect::ParkMainWindow:
        // Hidden, not moved away: a window system may keep a window where it
        // wants (Wayland does), and a hidden one takes no keys either.
        hide();
        break;
    case MainWindowEffect::DestroyInstructionWindow:
        if (profiling_) profiling_->DestroyInstruction();
        break;
    case MainWindowEffect::DestroyProfilingWindow:
        DestroyProfilingWindow();
        break;
    case MainWindowEffect::RestoreMainWindow:
        // Returns to the rectangle the model saved, then takes back ownership of operator messages
        // from the profiling window, and the focus with it.
        move(model_.SavedRect().left, model_.SavedRect().top);
        show();
        context_.op.SetOwner(this);
        raise();
        activateWindow();
        break;
    case MainWindowEffect::EndProgram:
        emit ended();
        break;
    case MainWindowEffect::OpenHelp:
        OpenHelpPage(context_.services, context_.app.Paths().DataDirectory(), context_.app.Paths().registryFile,
                     context_.op);
        break;
    case MainWindowEffect::ShowScannerInfo: {
        // The manager's own window counts only if it offers the entry point and the call returns
        // something other than kNoOwnWindow; otherwise the program shows its own report.
        const bool ownWindow = scanner && scanner->EntryPoints().showScannerInfo &&
                               scanner->EntryPoints().showScannerInfo(this) != scanhost::kNoOwnWindow;
        if (ownWindow) break;
        std::vector<core::ScannerReport> current;
        if (scanner && context_.app.GetSession().ScannerInUse())
            current.push_back(core::DescribeSelectedScanner(*scanner));
        // The report is named with the model menu's caption, so it matches what the operator
        // chose.
        if (!current.empty()) current.back().name = context_.app.GetSession().Choices().ModelCaption();
        ShowScannerReports(current);
        break;
    }
    case MainWindowEffect::RunScannerProbe: {
        const bool ownWindow = scanner && scanner->EntryPoints().showScsiProbe &&
                               scanner->EntryPoints().showScsiProbe(this) != scanhost::kNoOwnWindow;
        // The rescan runs whether or not the manager showed a window; its status is always shown,
        // and the menus are refreshed only when it succeeds.
        const base::Status rescanned = context_.app.Rescan();
        context_.op.Show(rescanned);
        if (rescanned) {
            model_.SetMediaAvailable(context_.app.GetSession().Choices().StartProfilingEnabled());
            RenderMenus();
        }
        // What the search found, where the manager showed nothing itself.
        if (!ownWindow)
            ShowScannerReports(scanner ? core::DescribeModelMenu(context_.app.GetSession(), *scanner)
                                       : std::vector<core::ScannerReport>{});
        break;
    }
    case MainWindowEffect::ShowAbout: {
        // The dialog frees itself when closed, so nothing keeps a pointer to it; open shows it
        // window-modal and returns at once.
        auto* about = new CAbout(this);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->open();
        break;
    }
    }
}

void CMain::ShowScannerReports(const std::vector<core::ScannerReport>& scanners) {
    auto* info = new CScannerInfo(scanners, this);
    info->setAttribute(Qt::WA_DeleteOnClose);
    info->open();
}

void CMain::OpenProfilingWindow() {
    // The callback is the profiling window's way back through the model. Auto-deletion is off
    // because DestroyProfilingWindow and the destructor handle deletion. The window is then
    // centred over this one and takes ownership of operator messages.
    profiling_ = new CCalibrate(context_, *model_.ProfilingWindow(), [this] { EndProfiling(); });
    profiling_->setAttribute(Qt::WA_DeleteOnClose, false);
    profiling_->adjustSize();
    const base::ScreenRect place = workflow::CentreOnScreen(
        ScreenRectOf(profiling_->frameGeometry()), ScreenRectOf(frameGeometry()), AvailableScreen(this));
    profiling_->move(ToQPoint(place.TopLeft()));
    profiling_->show();
    context_.op.SetOwner(profiling_);
}

// The window is detached and hidden at once but deleted only later, so a call that came from the
// window itself, as EndProfiling does, can return first. Clearing the pointer makes the
// StartFirstPreview and DestroyInstructionWindow cases see no window.
void CMain::DestroyProfilingWindow() {
    if (!profiling_) return;
    profiling_->Detach();
    profiling_->hide();
    profiling_->deleteLater();
    profiling_ = nullptr;
}

void CMain::EndProfiling() { Carry(model_.EndProfiling()); }

}  // namespace tqx::ui
