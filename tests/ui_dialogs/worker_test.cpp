// The worker of the desktop program: a step runs off the window thread, one
// at a time, and its value is handed over whole to the window thread, where
// alone it is applied.
#include "worker.h"

#include <QApplication>
#include <QtTest>
#include <memory>
#include <vector>

class WorkerTest : public QObject {
    Q_OBJECT

private slots:
    void AStepRunsOnTheWorkerAndItsValueIsAppliedOnTheWindowThreadOnly() {
        tqx::ui::Worker worker;
        QThread* const window = QThread::currentThread();
        QThread* ranOn = nullptr;
        QThread* appliedOn = nullptr;
        std::vector<int> applied;
        QVERIFY(worker.Run<std::unique_ptr<int>>(
            [&] {
                ranOn = QThread::currentThread();
                return std::make_unique<int>(42);
            },
            [&](std::unique_ptr<int> value) {
                appliedOn = QThread::currentThread();
                applied.push_back(*value);
            }));
        QVERIFY(worker.Busy());
        // One step at a time: another is refused while the first is out.
        QVERIFY(!worker.Run<int>([] { return 1; }, [&](int value) { applied.push_back(value); }));
        // The value waits for the window thread's event loop.
        QVERIFY(applied.empty());
        worker.WaitIdle();
        QCOMPARE(applied, std::vector<int>{42});
        QVERIFY(ranOn != nullptr && ranOn != window);
        QCOMPARE(appliedOn, window);
        QVERIFY(!worker.Busy());
        QVERIFY(worker.Run<int>([] { return 7; }, [&](int value) { applied.push_back(value); }));
        worker.WaitIdle();
        QCOMPARE(applied, (std::vector<int>{42, 7}));
    }
};

QTEST_MAIN(WorkerTest)
#include "worker_test.moc"
