/*
 * The profiling window. It renders the controls of a ProfilingWindowModel, passes button presses
 * and step results to the model, and carries out the effects the model returns. Long steps such as
 * preview, scan, reading a scan file and building profiles run on the worker through RunStep.
 * Their results are applied on the window thread only while the window exists and still has a
 * model. Detach drops the model, after which every handler returns early. The instruction window
 * is created, placed and destroyed only in response to model effects.
 */
#include "c_calibrate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "report/run_record.h"
#include "engine/sampling/frame_proposal.h"
#include "engine/sampling/mark_proposal.h"
#include "scanner/cscan.h"
#include "core/application.h"
#include "c_image_wnd.h"
#include "c_instruct.h"
#include "c_result.h"
#include "c_save_profile.h"
#include "desktop_services.h"
#include "qt_operator.h"
#include "qt_points.h"
#include "qt_text.h"
#include "screen_rects.h"
#include "warm_up_runner.h"
#include "worker.h"
#include "workflow/chosen_file.h"
#include "workflow/window_placement.h"

namespace tqx::ui {
namespace {

namespace ctl = workflow::control;
using workflow::ProfilingEffect;

// Every control the model describes, in the order they are rendered.
constexpr std::initializer_list<int> kControls = {
    ctl::kPreviewOrCreate, ctl::kScanOrPrevious, ctl::kNextMark,       ctl::kGotoStep1,
    ctl::kShowPatches,     ctl::kOpenScan,       ctl::kCancel,         ctl::kProfilingHelp,
    ctl::kCreateCaption,   ctl::kPreviousCaption, ctl::kStatusText,    ctl::kProgressBar};

// Every caption the button column shows in either phase.
constexpr std::initializer_list<int> kColumnCaptions = {
    base::ui::kPreview,           base::ui::kScan,          base::ui::kNextMark,
    base::ui::kGotoStep1,         base::ui::kCreateProfile, base::ui::kPreviousMark,
    base::ui::kOpenScannedTarget, base::ui::kClose,         base::ui::kHelp};

// The width of the widest of them on a button: the column keeps it in both
// phases, whichever buttons are shown.
int ColumnWidth() {
    // A throwaway button measures each caption's size hint in the current style and font.
    QPushButton probe;
    int widest = 0;
    for (int caption : kColumnCaptions) {
        probe.setText(Text(caption));
        widest = std::max(widest, probe.sizeHint().width());
    }
    return widest;
}

}  // namespace

CCalibrate::CCalibrate(const ProfilingContext& context, workflow::ProfilingWindowModel& model,
                       std::function<void()> endProfiling)
    : context_(context),
      model_(&model),
      endProfiling_(std::move(endProfiling)),
      image_(new CImageWnd(context.app.Libraries().Display())),
      status_(Named(new QLabel, ctl::kStatusText)),
      progress_(Named(new QProgressBar, ctl::kProgressBar)) {
    setWindowTitle(Text(base::ui::kProgramCaption));
    auto* columns = new QHBoxLayout;
    auto* frame = Named(new QFrame, ctl::kImageFrame);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    // The frame is the image view plus kImageViewInset on every side, and the image view sits
    // inside it at that inset.
    frame->setFixedSize(context.imageView + QSize(2, 2) * workflow::kImageViewInset);
    image_->setParent(frame);
    image_->setGeometry(workflow::kImageViewInset, workflow::kImageViewInset, context.imageView.width(),
                        context.imageView.height());
    columns->addWidget(frame);

    auto* buttons = new QVBoxLayout;
    const int columnWidth = ColumnWidth();
    // Each button gets its control id as object name and the shared column width, and its click
    // passes that id to Press.
    auto addButton = [&](int id, QAbstractButton* button) {
        Named(button, id);
        button->setMinimumWidth(columnWidth);
        buttons->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, id] { Press(id); });
    };
    for (int id : {ctl::kPreviewOrCreate, ctl::kScanOrPrevious, ctl::kNextMark, ctl::kGotoStep1})
        addButton(id, new QPushButton);
    // The show-patches control is a check box, and its clicked signal also goes to Press.
    addButton(ctl::kShowPatches, new QCheckBox);
    buttons->addSpacing(12);
    addButton(ctl::kOpenScan, new QPushButton);
    buttons->addStretch(1);
    for (int id : {ctl::kCancel, ctl::kProfilingHelp, ctl::kCreateCaption, ctl::kPreviousCaption})
        addButton(id, new QPushButton);
    columns->addLayout(buttons);

    auto* statusFrame = Named(new QFrame, ctl::kStatusFrame);
    statusFrame->setFrameShape(QFrame::StyledPanel);
    auto* statusLine = new QHBoxLayout(statusFrame);
    statusLine->setContentsMargins(4, 2, 4, 2);
    statusLine->addWidget(status_, 1);
    progress_->setRange(0, 100);
    statusLine->addWidget(progress_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(statusFrame);
    // SetFixedSize makes the window's size follow the layout's size hint, so the operator cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The image view works on the same model, and its effectsRaised signal goes through Carry just
    // like button effects.
    image_->Attach(model_);
    image_->SetScan(context.app.GetSession().SharedImage());
    connect(image_, &CImageWnd::effectsRaised, this, &CCalibrate::Carry);
    ConnectProgress();
    // Rendered once at the end, so the first showing reflects the model's initial state.
    Render();
}

// The instruction window, if any, is queued for deletion with the window.
CCalibrate::~CCalibrate() { DestroyInstruction(); }

void CCalibrate::ConnectProgress() {
    // onModel turns a lambda that takes the model and a signal's arguments into a slot that does
    // nothing once Detach has cleared model_.
    QtOperator& op = context_.op;
    // Only the status line and the bar change with the progress.
    auto onModel = [this](auto change) {
        return [this, change](auto... values) {
            if (!model_) return;
            change(*model_, values...);
            RenderStatus();
        };
    };
    connect(&op, &QtOperator::progressStarted, this, onModel([](auto& m, const QString& title) {
                m.ProgressBegun(title.toStdString());
            }));
    connect(&op, &QtOperator::progressChanged, this, onModel([](auto& m, int percent) { m.ProgressAdvanced(percent); }));
    connect(&op, &QtOperator::progressEnded, this, onModel([](auto& m) { m.ProgressEnded(); }));
    connect(&op, &QtOperator::statusChanged, this, onModel([](auto& m, const QString& text) {
                m.StatusSet(text.toStdString());
            }));
}

void CCalibrate::Detach() {
    // With model_ null, Render, RenderStatus, Press, Escape and Carry all return at once, and the
    // image view is detached as well.
    model_ = nullptr;
    image_->Attach(nullptr);
    DestroyInstruction();
}

void CCalibrate::DestroyInstruction() {
    // deleteLater defers the deletion to the event loop, so this is harmless when it runs inside a
    // slot of the instruction window itself.
    if (instruct_) instruct_->deleteLater();
    instruct_ = nullptr;
}

QRect CCalibrate::ImageFrameOnScreen() const {
    const QWidget* frame = Control<QWidget>(*this, ctl::kImageFrame);
    // The frame's global top-left plus its size is the rectangle the instruction window is placed
    // against.
    return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
}

void CCalibrate::Render() {
    if (!model_) return;
    // controls_ renders each id of kControls from the model's control states.
    controls_.Render(*this, model_->Controls(), kControls);
    RenderStatus();
    // An open instruction window always shows the current step's texts.
    if (instruct_) instruct_->ShowStep(model_->InstructionTexts());
}

void CCalibrate::RenderStatus() {
    if (!model_) return;
    status_->setText(FromUtf8(model_->StatusText()));
    progress_->setVisible(model_->ProgressVisible());
    progress_->setValue(model_->ProgressValue());
}

void CCalibrate::Press(int controlId) {
    if (!model_) return;
    Carry(model_->Press(controlId));
    // model_ is checked again because carrying the effects can detach it. A close the model keeps
    // waiting turns into a cancel request for the running step.
    if (model_ && model_->CloseWaiting()) context_.op.RequestCancel();
}

// Escape during a step cancels the step; otherwise it closes the window.
void CCalibrate::Escape() {
    if (!model_) return;
    // While a step runs, Escape only asks it to cancel, and the model is not told.
    if (model_->Busy()) {
        context_.op.RequestCancel();
        return;
    }
    Carry(model_->CloseRequested());
}

// Esc in a QDialog calls reject(). Routing it to Escape keeps the dialog from closing by itself.
void CCalibrate::reject() { Escape(); }

void CCalibrate::closeEvent(QCloseEvent* event) {
    // The close is refused and treated as a Cancel press, so the model decides. The window goes
    // only through EndProfiling.
    event->ignore();
    Press(ctl::kCancel);
}

void CCalibrate::Carry(const workflow::ProfilingEffects& effects) {
    for (ProfilingEffect effect : effects) {
        // model_ is checked before each effect because an earlier one can detach it; the remaining
        // effects are then dropped, and Render returns at once.
        if (!model_) return;
        CarryOne(effect);
    }
    Render();
}

void CCalibrate::CarryOne(ProfilingEffect effect) {
    core::Session& session = context_.app.GetSession();
    switch (effect) {
    case ProfilingEffect::RunWarmUpGate: {
        // The warm-up's result goes back to the model, whose new effects are carried in turn,
        // unless the window was detached meanwhile.
        auto ended = [this](bool passed) {
            if (model_) Carry(model_->WarmUpEnded(passed));
        };
        // Preview and Scan stay grayed without a scanner; should one get here, it goes no further.
        if (!session.ScannerInUse()) {
            ended(false);
            break;
        }
        RunWarmUp(*context_.app.Scanner(), session.film(), this, context_.op, context_.clock, ended);
        break;
    }
    case ProfilingEffect::RunPreview:
        RunPreview();
        break;
    case ProfilingEffect::RunScan:
        RunScan();
        break;
    case ProfilingEffect::ChooseScanFile:
        ChooseScanFile();
        break;
    case ProfilingEffect::RunOpenScan:
        RunOpenScan();
        break;
    case ProfilingEffect::RunCreateProfile:
        CreateProfile();
        break;
    case ProfilingEffect::OpenHelp:
        OpenHelpPage(context_.services, context_.app.Paths().DataDirectory(), context_.app.Paths().registryFile,
                     context_.op);
        break;
    case ProfilingEffect::EndProfiling:
        // The main window destroys this window (later, not while it runs).
        if (endProfiling_) endProfiling_();
        break;
    case ProfilingEffect::CreateInstructionWindow:
        // Any earlier instruction window is discarded before a new one is made.
        DestroyInstruction();
        instruct_ = new CInstruct(this);
        connect(instruct_, &CInstruct::escapePressed, this, &CCalibrate::Escape);
        connect(instruct_, &CInstruct::movedByOperator, this, [this] {
            if (model_) model_->InstructionMovedByOperator();
        });
        // The window is sized to its contents before it is shown.
        instruct_->adjustSize();
        instruct_->show();
        break;
    case ProfilingEffect::PlaceInstructionWindow:
        PlaceInstruction(true);
        break;
    case ProfilingEffect::CentreInstructionOverImage:
        PlaceInstruction(false);
        break;
    case ProfilingEffect::NoteInstructionPlace:
        // NoteInstructionPlace and RestoreInstructionPlace keep a top-left point in
        // notedInstructionPlace_, and each does nothing without an instruction window.
        if (instruct_) notedInstructionPlace_ = instruct_->frameGeometry().topLeft();
        break;
    case ProfilingEffect::RestoreInstructionPlace:
        if (instruct_) instruct_->MoveTo(notedInstructionPlace_);
        break;
    case ProfilingEffect::ActivateInstructionWindow:
        if (instruct_) {
            instruct_->raise();
            instruct_->activateWindow();
        }
        break;
    case ProfilingEffect::DiscardScan:
        session.DiscardScan();
        // The image view is given the session's image again, so it stops showing the discarded
        // scan.
        image_->SetScan(session.SharedImage());
        break;
    case ProfilingEffect::RepaintImage:
        image_->PictureChanged();
        break;
    }
}

void CCalibrate::PlaceInstruction(bool besideImage) {
    if (!instruct_) return;
    const base::ScreenRect window = ScreenRectOf(instruct_->frameGeometry());
    const base::ScreenRect frame = ScreenRectOf(ImageFrameOnScreen());
    const base::ScreenRect screen = AvailableScreen(this);
    // Beside the image by InstructionPlace, or centred over the image frame, within the available
    // screen in both cases.
    const base::ScreenRect place = besideImage ? workflow::InstructionPlace(window, frame, screen)
                                                   : workflow::CentreOnScreen(window, frame, screen);
    instruct_->MoveTo(ToQPoint(place.TopLeft()));
}

// A long step on the worker thread; its value is applied on the window
// thread, while the window still shows its model.
template <typename Value>
void CCalibrate::RunStep(std::function<Value()> step, std::function<void(Value)> apply) {
    // The cancel flag is cleared before each step, so a cancel asked for an earlier step cannot
    // stop this one.
    context_.op.ClearCancel();
    // The QPointer guard becomes null if the window is destroyed before the worker returns, and
    // the model_ check covers a detached window; in both cases the value is dropped unapplied.
    context_.worker.Run<Value>(std::move(step), [this, guard = QPointer(this), apply = std::move(apply)](Value value) {
        if (guard && model_) apply(std::move(value));
    });
}

namespace {

// A preview and the frame proposed on it.
struct Previewed {
    base::Result<engine::RasterImage> preview;
    base::ViewRect proposal;
};

// Profiles made, and the target's patches read from the scan with how well
// the main profile reproduces them (none when they could not be read).
struct Built {
    base::Result<engine::CreatedProfiles> created;
    std::shared_ptr<const report::RunRecord> run;
};

}  // namespace

// A scanned image and the registration marks found in it.
struct CCalibrate::Scanned {
    base::Result<engine::TargetImage> image;
    base::Result<engine::MarkProposal> marks;
};

void CCalibrate::RunPreview() {
    // The picture is the whole image view, with its origin at 0,0.
    const base::ViewRect picture{0, 0, context_.imageView.width(), context_.imageView.height()};
    const core::PreviewStep step = context_.app.GetSession().Preview(picture);
    base::StepProgress& progress = context_.op;
    RunStep<Previewed>(
        [step, &progress] {
            Previewed previewed{step.Run(progress), {}};
            // A frame is proposed only on a successful preview; otherwise the proposal stays an
            // empty ViewRect.
            if (previewed.preview) previewed.proposal = engine::ProposeFrame(*previewed.preview);
            return previewed;
        },
        [this](Previewed previewed) {
            context_.op.Show(previewed.preview);
            const bool ok = previewed.preview.Ok();
            // On failure the outcome carries a zero size, and the image view gets an empty raster.
            const workflow::PreviewOutcome outcome{ok, ok ? previewed.preview->width : 0,
                                                   ok ? previewed.preview->height : 0, previewed.proposal};
            image_->SetPreview(ok ? std::move(previewed.preview).Value() : engine::RasterImage{});
            Carry(model_->PreviewFinished(outcome));
        });
}

void CCalibrate::RunScan() {
    // The step is built on the window thread from the model's frame and picture, in view
    // coordinates.
    const core::ScanStep step = context_.app.GetSession().Scan(model_->Frame().Frame(), model_->Frame().Picture());
    // A scan from the scanner has no file to name in the report facts; RunOpenScan sets
    // scannedImage_ to the file it reads.
    scannedImage_.clear();
    RunScanStep([step](base::StepProgress& progress) { return step.Run(progress); });
}

// The scan (or the scan file read), then, still on the worker, the search
// for its registration marks. The old image goes once a new scan starts, so
// that a failed scan leaves none and two never share the memory.
void CCalibrate::RunScanStep(std::function<base::Result<engine::TargetImage>(base::StepProgress&)> scan) {
    core::Session& session = context_.app.GetSession();
    session.DiscardScan();
    image_->SetScan(session.SharedImage());
    // The target file's name is copied for the mark search on the worker.
    const std::string targetFile = session.TargetFile().string();
    base::StepProgress& progress = context_.op;
    RunStep<Scanned>(
        [scan = std::move(scan), targetFile, &progress] {
            base::Result<engine::TargetImage> image = scan(progress);
            // When the image failed, marks hold an empty message; ScanDone uses marks only after a
            // good image.
            base::Result<engine::MarkProposal> marks = image ? engine::ProposeMarksForTarget(*image, targetFile)
                                                             : base::Result<engine::MarkProposal>(base::Message());
            return Scanned{std::move(image), std::move(marks)};
        },
        [this](Scanned scanned) { ScanDone(std::move(scanned)); });
}

void CCalibrate::ChooseScanFile() {
    // The file dialog starts in the folder of the last usable scan file, which is empty at first.
    QString start = FromPath(scanFile_.parent_path());
    const QString chosen = context_.services.chooseFile(
        this, FileQuestion{Text(base::ui::kOpenScannedTarget), start, Text(base::ui::kScanFileFilter), false});
    // Only a regular file goes to the worker: a FIFO would hold it in open().
    const base::Status usable =
        chosen.isEmpty() ? base::Status(base::Message()) : workflow::CheckChosenFile(ToPath(chosen));
    context_.op.Show(usable);
    if (usable) scanFile_ = ToPath(chosen);
    Carry(model_->ScanFileChosen(usable.Ok()));
}

void CCalibrate::RunOpenScan() {
    const core::ScanFileStep step = context_.app.GetSession().OpenScan(scanFile_);
    // The file's path becomes the scanned image recorded in the report facts.
    scannedImage_ = scanFile_;
    RunScanStep([step](base::StepProgress& progress) { return step.Run(progress); });
}

// The scan becomes the session's. Marks found in it are placed as brackets
// the operator checks and may click again; without them the operator places
// all three.
void CCalibrate::ScanDone(Scanned scanned) {
    core::Session& session = context_.app.GetSession();
    context_.op.Show(scanned.image);
    const bool ok = scanned.image.Ok();
    if (ok) {
        // The image moves into the session only on success. After a failure the session has no
        // scan, because RunScanStep discarded it, and ScanFinished gets the size of that empty
        // image.
        session.TakeScan(std::move(scanned.image).Value());
        image_->SetScan(session.SharedImage());
    }
    Carry(model_->ScanFinished(ok, session.Image().width, session.Image().height));
    // model_ is checked again because the effects of ScanFinished can detach it.
    if (ok && scanned.marks && model_) Carry(model_->MarksProposed(scanned.marks->marks));
}

void CCalibrate::CreateProfile() {
    core::Session& session = context_.app.GetSession();
    // The marks from the model's alignment are handed to the session before creation is prepared.
    session.SetMarks(model_->Alignment().Marks());
    const base::Result<engine::PreparedCreation> prepared = session.PrepareCreation();
    if (!prepared) {
        context_.op.Show(prepared);
        Carry(model_->CreationFinished(false));
        return;
    }
    // The save dialog is opened non-modally and deletes itself on close, so prepared is copied
    // into its finished handler.
    auto* dialog = new CSaveProfile(image_, context_.app, context_.op, context_.services);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog, prepared = *prepared](int) {
        if (!model_) return;
        // No answer, as when the dialog was cancelled, ends creation as failed.
        if (dialog->Answer()) {
            BuildProfiles(prepared, *dialog->Answer());
        } else {
            Carry(model_->CreationFinished(false));
        }
    });
    dialog->open();
}

void CCalibrate::BuildProfiles(const engine::PreparedCreation& prepared, const engine::SaveProfileAnswer& answer) {
    core::Session& session = context_.app.GetSession();
    const core::CreationStep step = session.CreationAnswered(prepared, answer);
    const std::string model = session.Choices().ModelCaption();
    const std::string identity = session.Identity().Text();
    // The caption is the model caption with the identity in parentheses, or the identity alone
    // when the model caption is empty.
    report::ReportFacts facts{model.empty() ? identity : model + " (" + identity + ")",
                              session.film(),
                              report::IsoDate(engine::LocalToday()),
                              {},
                              scannedImage_,
                              session.TargetFile()};
    base::StepProgress& progress = context_.op;
    RunStep<Built>(
        [step, facts, &progress]() mutable {
            Built built{step.Run(progress), nullptr};
            if (!built.created) return built;
            facts.profile = built.created->profile;
            base::Result<report::RunRecord> read = report::ReadRun(*step.image, engine::SamplePlane::Sampling, facts);
            // When the patches cannot be read, run stays null.
            if (read) built.run = std::make_shared<const report::RunRecord>(std::move(read).Value());
            return built;
        },
        [this](Built built) {
            // Notices and any failure are shown before success is checked.
            ShowCreated(built.created);
            if (!built.created) {
                Carry(model_->CreationFinished(false));
                return;
            }
            // The session takes the created profiles before the result dialog opens, and the model
            // hears of success only when that dialog closes.
            context_.app.GetSession().TakeCreation(*built.created);
            auto* dialog = new CResult(this, built.created->profile, built.created->isNew, built.run,
                                       context_.services, context_.op);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QDialog::finished, this, [this] {
                if (model_) Carry(model_->CreationFinished(true));
            });
            dialog->open();
        });
}

// What creation returned, as Operator::Show shows it, but for colord's
// warning: the profile pair is written whatever colord says, so that goes to
// the status line and to stderr, not into a box, and the run goes on.
void CCalibrate::ShowCreated(const base::Result<engine::CreatedProfiles>& created) {
    for (const base::Message& notice : created.Notices()) {
        if (notice.id != base::msg::kColordNotRegistered) {
            // Every other notice is shown the usual way.
            context_.op.Show(notice);
            continue;
        }
        std::fprintf(stderr, "tqx: %s\n", notice.Text().c_str());
        context_.op.SetStatus(notice.Text());
    }
    // A cancelled creation shows no failure box.
    if (!created && !created.IsCancelled()) context_.op.Show(created.Failure());
}

}  // namespace tqx::ui
