// The lamp warm-up dialog with a driven clock: no test waits for real seconds.
#include "warm_up_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "base/clock.h"

namespace {

// Time moves only when a test changes now, and SleepMilliseconds advances it instead of blocking.
class DrivenClock : public tqx::base::Clock {
public:
    int64_t NowMilliseconds() override { return now; }
    void SleepMilliseconds(int64_t ms) override { now += ms; }
    int64_t now = 50'000;
};

QString Shown(const TWWarmUpDlg& dialog) { return dialog.findChild<QLabel*>("remaining")->text(); }

}  // namespace

class WarmUpDialogTest : public QObject {
    Q_OBJECT
private slots:
    // With a 10-second count, each Tick after a 1000 ms advance lowers the label by one; the tenth
    // accepts and hides the dialog, and ignoreWarmUp stays hidden throughout.
    void CountsDownEachSecondAndEndsByItselfAtZero() {
        DrivenClock clock;
        TWWarmUpDlg dialog(10, nullptr, &clock);
        QCOMPARE(dialog.windowTitle(), QString("Lamp Warm Up"));
        dialog.open();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.findChild<QPushButton*>("ignoreWarmUp")->isVisible());
        QCOMPARE(Shown(dialog), QString("Please wait... (10 sec remaining)"));
        for (int left = 9; left >= 1; --left) {
            clock.now += 1000;
            dialog.Tick();
            QCOMPARE(Shown(dialog), QString("Please wait... (%1 sec remaining)").arg(left));
            QVERIFY(dialog.isVisible());
        }
        clock.now += 1000;
        dialog.Tick();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void CatchesUpWhenTheWindowThreadWasHeldUp() {
        DrivenClock clock;
        TWWarmUpDlg dialog(10, nullptr, &clock);
        dialog.open();
        // Remaining follows the clock: 4000 ms elapsed takes one Tick from 10 down to 6.
        clock.now += 4000;  // three ticks were lost
        dialog.Tick();
        QCOMPARE(dialog.Remaining(), 6);
        // A tick that comes early still counts its second.
        dialog.Tick();
        QCOMPARE(dialog.Remaining(), 5);
        // Far past zero, the next Tick accepts.
        clock.now += 60'000;
        dialog.Tick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Cancel after one second rejects the dialog and leaves remaining at 299.
    void CancelEndsItRejected() {
        DrivenClock clock;
        TWWarmUpDlg dialog(300, nullptr, &clock);
        dialog.open();
        clock.now += 1000;
        dialog.Tick();
        QTest::mouseClick(dialog.findChild<QPushButton*>("cancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.Remaining(), 299);
    }

    void TheRealTimerEndsAShortCountByItself() {
        // Without a clock the dialog runs on its real timer, so a one-second count must accept on
        // its own inside exec().
        TWWarmUpDlg dialog(1, nullptr);
        QTimer::singleShot(5000, &dialog, &QDialog::reject);  // a stuck timer fails, not hangs
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(WarmUpDialogTest)
#include "warm_up_dialog_test.moc"
