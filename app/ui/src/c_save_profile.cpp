/*
 * Builds the save dialog and leaves the save rules to the SaveProfileModel. The file-name list is
 * filled from the profiles installed for the current scanner and media, and the typed texts go to
 * the model on OK. The dialog closes only when the model produces an answer. Browse changes the
 * model's folder and refills the names, and the description is trimmed to the model's byte limit
 * while it is edited.
 */
#include "c_save_profile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "scanner/cscan.h"
#include "core/application.h"
#include "base/operator.h"
#include "control_view.h"
#include "desktop_services.h"
#include "profiling_context.h"
#include "qt_text.h"
#include "workflow/control_ids.h"

namespace tqx::ui {

namespace ctl = workflow::control;

// The three fields are created in the initializer because they are members. The model starts with
// the colour directory and the current profile owner.
CSaveProfile::CSaveProfile(QWidget* owner, core::Application& app, base::Operator& op, const DesktopServices& services)
    : QDialog(owner),
      app_(app),
      op_(op),
      services_(services),
      model_(app.Paths().colourDirectory, CurrentProfileOwner(app)),
      folder_(Named(new QLabel, ctl::kCurrentDirectory)),
      fileName_(Named(new QComboBox, ctl::kFileName)),
      description_(Named(new QComboBox, ctl::kDescription)) {
    setWindowTitle(Text(base::ui::kSaveProfileCaption));
    auto* grid = new QGridLayout(this);
    auto* browse = Named(new QToolButton, ctl::kBrowse);
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(Text(base::text::kSelectDirectory));
    fileName_->setEditable(true);
    // NoInsert keeps typed names out of the list, so it holds only installed profiles.
    fileName_->setInsertPolicy(QComboBox::NoInsert);
    description_->setEditable(true);
    description_->setInsertPolicy(QComboBox::NoInsert);
    // This caps characters at the byte limit, which is not enough on its own; LimitDescription
    // trims further when multi-byte characters push the byte count over.
    description_->lineEdit()->setMaxLength(static_cast<int>(workflow::kDescriptionMaxBytes));
    folder_->setMinimumWidth(280);
    auto* ok = Named(new QPushButton(Text(base::ui::kOk)), ctl::kOk);
    auto* cancel = Named(new QPushButton(Text(base::ui::kCancel)), ctl::kCancel);
    ok->setDefault(true);
    grid->addWidget(new QLabel(Text(base::ui::kCurrentDirectory)), 0, 0);
    grid->addWidget(folder_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(Text(base::ui::kProfileFilename)), 1, 0);
    grid->addWidget(fileName_, 1, 1, 1, 2);
    grid->addWidget(ok, 1, 3);
    grid->addWidget(new QLabel(Text(base::ui::kProfileDescription)), 2, 0);
    grid->addWidget(description_, 2, 1, 1, 2);
    grid->addWidget(cancel, 2, 3);
    // Why the field takes no more characters.
    auto* limit = Named(new QLabel(FromUtf8(base::FormatMessage(base::ui::kDescriptionLimit,
                                                                std::to_string(workflow::kDescriptionMaxBytes)))),
                        ctl::kDescriptionLimit);
    limit->setWordWrap(true);
    grid->addWidget(limit, 3, 1, 1, 2);
    connect(browse, &QToolButton::clicked, this, &CSaveProfile::Browse);
    connect(ok, &QPushButton::clicked, this, &CSaveProfile::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(description_->lineEdit(), &QLineEdit::textEdited, this, &CSaveProfile::LimitDescription);
    // FillNames runs last, once every widget it writes to exists.
    FillNames();
}

void CSaveProfile::FillNames() {
    // The wait cursor covers the lookup of installed profiles; FillNames has no early return, so
    // the cursor is always cleared at the end.
    op_.SetWaitCursor(true);
    const scanner::CScan* scanner = app_.Scanner();
    const core::Session& session = app_.GetSession();
    // Without a scanner in use the profiles offered are the generic scanner's.
    const engine::ScannerIdentity generic = session.Identity();
    const bool inUse = scanner && session.ScannerInUse();
    // With a scanner in use, its own model code and variant are looked up; otherwise the session
    // identity's are used. The media index comes from the session in both cases.
    model_.FillFileNames(app_.InstalledInputProfiles(inUse ? scanner->ModelCode() : generic.modelCode,
                                                     inUse ? scanner->ModelVariant() : generic.modelVariant,
                                                     session.Choices().MediaIndex()));
    fileName_->clear();
    for (const std::string& name : model_.FileNames()) fileName_->addItem(FromUtf8(name));
    // The typed texts start empty even though the list has items, so no installed name is proposed
    // by default.
    fileName_->setEditText({});
    description_->setEditText({});
    folder_->setText(FromPath(model_.CurrentFolder()));
    op_.SetWaitCursor(false);
}

void CSaveProfile::Browse() {
    const QString chosen = services_.chooseFile(
        this, FileQuestion{Text(base::text::kSelectDirectory), FromPath(model_.CurrentFolder()), {}, true});
    if (chosen.isEmpty()) return;
    // The names are refilled only when FolderChosen returns true; otherwise the previous folder
    // and list stay.
    if (model_.FolderChosen(chosen.toStdString(), op_)) FillNames();
}

// The field counts characters; the profile counts bytes.
void CSaveProfile::LimitDescription(const QString& text) {
    // A text within the character limit can still exceed the byte limit when characters take two
    // bytes. The field is rewritten only when trimming changed something, and setEditText does not
    // emit textEdited, so this does not loop.
    const std::string bytes = text.toStdString();
    const std::string limited = workflow::LimitDescription(bytes);
    if (limited != bytes) description_->setEditText(FromUtf8(limited));
}

// Both texts reach the model before Ok; after a refusal answer_ stays empty and the dialog stays
// open for another try.
void CSaveProfile::accept() {
    model_.SetFileNameText(fileName_->currentText().toStdString());
    model_.SetDescriptionText(description_->currentText().toStdString());
    answer_ = model_.Ok(op_);
    if (answer_) QDialog::accept();
}

}  // namespace tqx::ui
