#include "worker.h"

#include <QCoreApplication>

namespace tqx::ui {

Worker::Worker(QObject* parent) : QObject(parent), context_(new QObject) {
    thread_.setObjectName("tqx worker");
    context_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
}

Worker::~Worker() {
    WaitIdle();
    thread_.quit();
    thread_.wait();
}

bool Worker::Run(std::function<bool()> task, std::function<void(bool)> done) {
    if (busy_) return false;
    busy_ = true;
    QMetaObject::invokeMethod(context_, [this, task = std::move(task), done = std::move(done)] {
        const bool result = task();
        QMetaObject::invokeMethod(
            this,
            [this, done, result] {
                busy_ = false;
                if (done) done(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void Worker::WaitIdle() {
    while (busy_) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace tqx::ui
