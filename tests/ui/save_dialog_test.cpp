// "Save Profile As" refuses what the save rules refuse, with their messages,
// and stays open; it accepts a new name in the current folder.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "test_program.h"
#include "c_save_profile.h"
#include "workflow/profile_header_check.h"

namespace tqx::testing {
namespace {

// A profile header of the given class for the Alpha scanner, reflective.
void WriteProfileHeader(const std::filesystem::path& file, const char* deviceClass) {
    // A string of kSize zero bytes, so every header field not set below stays zero; replacing 4
    // characters with a four-letter class such as "mntr" keeps its length at kSize.
    std::string header(workflow::icc_header::kSize, '\0');
    header.replace(workflow::icc_header::kDeviceClass, 4, deviceClass);
    header.replace(workflow::icc_header::kColourSpace, 4, workflow::icc_header::kRgbSpace);
    // The shift takes the high byte first: i = 0 shifts by 24 and writes 0x00, then 0x3C, 0x00 and
    // 0x01, so the model is stored big-endian, as the header check reads it back.
    const uint32_t model = 0x003C0001;  // code x 65536 + variant, under the newer driver generation
    for (int i = 0; i < 4; ++i)
        header[workflow::icc_header::kDeviceModel + size_t(i)] = static_cast<char>(model >> (24 - 8 * i));
    // Binary mode, and operator<< on a std::string writes all its bytes, so the embedded zero
    // bytes reach the file unchanged.
    std::ofstream(file, std::ios::binary) << header;
}

}  // namespace

// QTest calls init before and cleanup after each private slot, so each test gets its own staged
// copy and a fresh, shown dialog.
class SaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void EmptyNameOrDescriptionIsRefusedWith2015();
    void AnExistingFileIsReplacedOnlyForTheSameScannerAndMedia();
    void ATooLongFolderIsRefusedAndAChosenOneClearsTheTexts();
    void TheDescriptionTakesAtMost26Bytes();
    void ANewNameIsSavedInTheCurrentFolder();
    void ANameThatCannotBeUsedOrAFileThatIsNoProfileIsRefusedWithAWord();

private:
    // Only fills the two editable combo boxes; nothing is checked until the test clicks OK.
    void Type(const QString& name, const QString& description) {
        QComboBox* nameField = ui::Control<QComboBox>(*dialog_, ctl::kFileName);
        nameField->setEditText(name);
        ui::Control<QComboBox>(*dialog_, ctl::kDescription)->setEditText(description);
    }
    // The text of the newest recorded box; QList::value gives an empty box when nothing was
    // recorded, so an empty list compares as an empty string instead of failing on an index.
    QString LastBox() const { return program_->op.RecordedBoxes().value(program_->op.RecordedBoxes().size() - 1).text; }
    // The colour directory, which is the folder the dialog starts in.
    std::filesystem::path Colours() const { return program_->App().Paths().colourDirectory; }

    std::unique_ptr<TestProgram> program_;
    std::unique_ptr<ui::CSaveProfile> dialog_;
};

// StartWithoutWindows binds the libraries, finds the scanner and fills the menus, which the dialog
// needs to know the scanner and media; it fails the test if any of these steps fails.
void SaveDialogTest::init() {
    program_ = std::make_unique<TestProgram>("ui_save");
    QVERIFY(program_->StartWithoutWindows());
    dialog_ = std::make_unique<ui::CSaveProfile>(nullptr, program_->App(), program_->op, program_->services);
    dialog_->show();
}

// The dialog goes first, because it was built from the program's App, op and services.
void SaveDialogTest::cleanup() {
    dialog_.reset();
    program_.reset();
}

// Each refusal adds one box, and after both the dialog is still open with no answer.
void SaveDialogTest::EmptyNameOrDescriptionIsRefusedWith2015() {
    const QString refusal = QString::fromUtf8(base::StringText(base::msg::kEnterNameAndDescription));
    Type("", "A description");
    TestProgram::Click(*dialog_, ctl::kOk);
    QCOMPARE(LastBox(), refusal);
    Type("A name", "");
    TestProgram::Click(*dialog_, ctl::kOk);
    QCOMPARE(program_->op.RecordedBoxes().size(), 2);
    QCOMPARE(LastBox(), refusal);
    QVERIFY(dialog_->isVisible());
    QVERIFY(!dialog_->Answer());
}

// One existing file has a monitor's class and one a scanner class with the Alpha model; the typed
// ".icc" is replaced, so "monitor.icc" meets monitor.icm.
void SaveDialogTest::AnExistingFileIsReplacedOnlyForTheSameScannerAndMedia() {
    WriteProfileHeader(Colours() / "monitor.icm", "mntr");
    WriteProfileHeader(Colours() / "mine.icm", workflow::icc_header::kScannerClass);
    Type("monitor.icc", "Replaces a monitor");
    TestProgram::Click(*dialog_, ctl::kOk);
    // The question first (answered Yes), then the refusal.
    QCOMPARE(program_->op.RecordedBoxes().size(), 2);
    QVERIFY(program_->op.RecordedBoxes()[0].text.contains("monitor.icm already exists"));
    QVERIFY(LastBox().contains("belongs to other scanner models"));
    QVERIFY(!dialog_->Answer());

    // Record starts a new list (the count below is 1 again); the second argument answers the
    // replace question No.
    program_->op.Record(true, false);  // No to the question: it stays, nothing more
    Type("mine", "Replaces my own");
    TestProgram::Click(*dialog_, ctl::kOk);
    QCOMPARE(program_->op.RecordedBoxes().size(), 1);
    QVERIFY(!dialog_->Answer());

    // Yes this time: mine.icm is a scanner profile of this model, so it is taken as a replacement,
    // not a new file.
    program_->op.Record(true, true);
    Type("mine", "Replaces my own");
    TestProgram::Click(*dialog_, ctl::kOk);
    QVERIFY(dialog_->Answer());
    QVERIFY(!dialog_->Answer()->isNew);
    QCOMPARE(dialog_->Answer()->Path(), Colours() / "mine.icm");
}

// The label starts on the colour directory; a folder of 257 characters is refused, and the label
// and typed texts stay as they were.
void SaveDialogTest::ATooLongFolderIsRefusedAndAChosenOneClearsTheTexts() {
    QLabel* folder = ui::Control<QLabel>(*dialog_, ctl::kCurrentDirectory);
    QCOMPARE(folder->text(), ui::FromPath(Colours()));
    Type("typed", "typed too");
    program_->nextFile = "/" + QString(256, 'f');
    TestProgram::Click(*dialog_, ctl::kBrowse);
    QCOMPARE(LastBox(), QString::fromUtf8(base::StringText(base::msg::kFolderPathTooLong)));
    QCOMPARE(folder->text(), ui::FromPath(Colours()));
    QCOMPARE(ui::Control<QComboBox>(*dialog_, ctl::kFileName)->currentText(), QString("typed"));

    // A folder that is accepted becomes the label's text and empties both fields.
    const std::filesystem::path other = program_->Copy().Root() / "elsewhere";
    std::filesystem::create_directories(other);
    program_->nextFile = ui::FromPath(other);
    TestProgram::Click(*dialog_, ctl::kBrowse);
    QCOMPARE(folder->text(), ui::FromPath(other));
    QVERIFY(ui::Control<QComboBox>(*dialog_, ctl::kFileName)->currentText().isEmpty());
    QVERIFY(ui::Control<QComboBox>(*dialog_, ctl::kDescription)->currentText().isEmpty());
}

// Typed key by key, 34 characters are cut to the first 26: "Flatbed " is 8, "scanner, " 9, "matte
// " 6 and "pap" 3.
void SaveDialogTest::TheDescriptionTakesAtMost26Bytes() {
    QLineEdit* field = ui::Control<QComboBox>(*dialog_, ctl::kDescription)->lineEdit();
    QTest::keyClicks(field, "Flatbed scanner, matte paper, 2024");
    QCOMPARE(field->text(), QString("Flatbed scanner, matte pap"));
    field->clear();
    // Two bytes a character: 13 characters, never half of one.
    for (QChar c : QString::fromUtf8("ÄÖÜäöüßÄÖÜäöüßÄÖÜ")) field->insert(c);
    QCOMPARE(field->text().toUtf8().size(), 26);
    QCOMPARE(field->text(), QString::fromUtf8("ÄÖÜäöüßÄÖÜäöü"));
    // The dialog says why the field takes no more.
    QCOMPARE(ui::Control<QLabel>(*dialog_, ctl::kDescriptionLimit)->text(),
             QString::fromUtf8(base::FormatMessage(base::ui::kDescriptionLimit, "26")));
}

// Only the last extension is replaced, so "My scanner.old.icc" becomes "My scanner.old.icm"; no
// box is shown and the accepted dialog hides.
void SaveDialogTest::ANewNameIsSavedInTheCurrentFolder() {
    Type("My scanner.old.icc", "Matte paper");
    TestProgram::Click(*dialog_, ctl::kOk);
    QVERIFY(program_->op.RecordedBoxes().isEmpty());
    QVERIFY(dialog_->Answer());
    QCOMPARE(dialog_->Answer()->Path(), Colours() / "My scanner.old.icm");
    QCOMPARE(dialog_->Answer()->description, std::string("Matte paper"));
    QVERIFY(dialog_->Answer()->isNew);
    QVERIFY(!dialog_->isVisible());
}

// Neither stays without a word: a name longer than a file name may be is
// not taken for an existing file (no question), and Yes to replacing a file
// that is no profile says so.
void SaveDialogTest::ANameThatCannotBeUsedOrAFileThatIsNoProfileIsRefusedWithAWord() {
    // A thousand characters: one box, and no replace question before it.
    Type(QString(1000, 'n'), "Too long a name");
    TestProgram::Click(*dialog_, ctl::kOk);
    QCOMPARE(program_->op.RecordedBoxes().size(), 1);
    QVERIFY2(LastBox().startsWith("The filename ") && LastBox().contains("cannot be used"), qPrintable(LastBox()));
    QVERIFY(!dialog_->Answer());

    // A text file with the profile extension; the question is answered Yes by the answer recorded
    // at construction, so the count reaches 3 counting the earlier refusal.
    std::ofstream(Colours() / "notes.icm") << "shopping list\n";
    Type("notes", "Replaces my notes");
    TestProgram::Click(*dialog_, ctl::kOk);
    QCOMPARE(program_->op.RecordedBoxes().size(), 3);  // the question (Yes), then why not
    QVERIFY(program_->op.RecordedBoxes()[1].text.contains("notes.icm already exists"));
    QCOMPARE(LastBox(),
             QString::fromUtf8(base::FormatMessage(base::msg::kNotAProfile, (Colours() / "notes.icm").string())));
    QVERIFY(!dialog_->Answer());
    QVERIFY(dialog_->isVisible());
}

}  // namespace tqx::testing

// QTEST_MAIN creates the QApplication and runs every private slot in turn.
QTEST_MAIN(tqx::testing::SaveDialogTest)
#include "save_dialog_test.moc"
