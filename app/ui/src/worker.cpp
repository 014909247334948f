/*
 * Runs one task at a time on a private thread: RunTask queues it to an object living there and
 * queues its completion back to the Worker's thread, where busy_ clears before done runs.
 */
#include "worker.h"

#include <QCoreApplication>

namespace tqx::ui {

Worker::Worker(QObject* parent) : QObject(parent), context_(new QObject) {
    thread_.setObjectName("tqx worker");
    context_->moveToThread(&thread_);
    // The context object has no parent, so it is deleted on its own thread once that thread's
    // event loop ends.
    connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
}

Worker::~Worker() {
    WaitIdle();
    thread_.quit();
    thread_.wait();
}

bool Worker::RunTask(std::function<void()> task, std::function<void()> done) {
    if (busy_) return false;
    busy_ = true;
    QMetaObject::invokeMethod(context_, [this, task = std::move(task), done = std::move(done)] {
        task();
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                busy_ = false;
                done();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void Worker::WaitIdle() {
    while (busy_) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace tqx::ui
