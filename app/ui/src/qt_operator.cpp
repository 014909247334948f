/*
 * Carries the base operator's calls to Qt. Boxes and questions run on the window thread through
 * OnWindowThread, or are only listed while Record is on. Status and progress leave as signals from
 * whatever thread calls. Cancel is an atomic flag, and the wait cursor keeps a depth count so that
 * only pushed overrides are popped.
 */
#include "qt_operator.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "base/string_table.h"
#include "qt_text.h"

namespace tqx::ui {

// Without a QApplication the object stays on the thread that made it.
QtOperator::QtOperator() {
    // Lives on the window thread; that is where queued work is run.
    moveToThread(QApplication::instance() ? QApplication::instance()->thread() : thread());
}

template <typename F>
void QtOperator::OnWindowThread(F f) {
    // Running directly on the owning thread matters, because a blocking queued call from that
    // thread would wait on itself. The blocking hand-over also keeps the by-reference captures of
    // Box and Ask alive until f has finished.
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(this, f, Qt::BlockingQueuedConnection);
}

void QtOperator::Record(bool on, bool answerYes) {
    record_ = on;
    recordedAnswer_ = answerYes;
    recorded_.clear();
}

void QtOperator::Box(base::BoxKind kind, int captionId, const QString& text) {
    OnWindowThread([&] {
        if (record_) {
            recorded_.append({kind, captionId, text});
            return;
        }
        QMessageBox box(owner_);
        box.setWindowTitle(Text(captionId));
        box.setText(text);
        box.setIcon(kind == base::BoxKind::Error     ? QMessageBox::Critical
                    : kind == base::BoxKind::Warning ? QMessageBox::Warning
                                                     : QMessageBox::Information);
        box.exec();
    });
}

bool QtOperator::Ask(const QString& text) {
    bool yes = false;
    OnWindowThread([&] {
        if (record_) {
            // A recorded question is listed as a warning under the error caption, as the live box
            // shows it, and it gets the preset answer.
            recorded_.append({base::BoxKind::Warning, base::msg::kErrorCaption, text});
            yes = recordedAnswer_;
            return;
        }
        QMessageBox box(QMessageBox::Warning, Text(base::msg::kErrorCaption), text, QMessageBox::Yes | QMessageBox::No,
                        owner_);
        yes = box.exec() == QMessageBox::Yes;
    });
    return yes;
}

void QtOperator::ShowMessage(int stringId, const std::string& argument) {
    Box(base::BoxKind::Error, base::msg::kErrorCaption, FromUtf8(base::FormatMessage(stringId, argument)));
}

void QtOperator::ShowText(const std::string& text) {
    Box(base::BoxKind::Error, base::msg::kErrorCaption, FromUtf8(text));
}

void QtOperator::ShowBox(base::BoxKind kind, int captionId, const std::string& text) {
    Box(kind, captionId, FromUtf8(text));
}

bool QtOperator::AskYesNo(int stringId, const std::string& argument) {
    return Ask(FromUtf8(base::FormatMessage(stringId, argument)));
}

void QtOperator::SetStatus(const std::string& text) { emit statusChanged(FromUtf8(text)); }
void QtOperator::BeginProgress(const std::string& title) {
    // Starting from -1 makes the first UpdateProgress of a run always signal, even when it repeats
    // the last run's final percentage.
    shownPercent_.store(-1);
    emit progressStarted(FromUtf8(title));
}

// A scan reports every line; the bar moves only when the percentage does.
void QtOperator::UpdateProgress(int percent) {
    if (shownPercent_.exchange(percent) != percent) emit progressChanged(percent);
}
void QtOperator::EndProgress() { emit progressEnded(); }

void QtOperator::SetWaitCursor(bool on) {
    OnWindowThread([&] {
        if (on) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ++waitCursorDepth_;
        } else if (waitCursorDepth_ > 0) {
            QApplication::restoreOverrideCursor();
            --waitCursorDepth_;
        }
    });
}

}  // namespace tqx::ui
