// The operator of the desktop program. Message boxes and questions are
// shown on the window thread (the windows show what a step returned once it
// is back there; a call from another thread would be handed over and wait
// for the answer). Progress and status go to whichever window shows them
// (the profiling window's bar and status line), by queued signals, so the
// worker never touches a widget. Cancel is a flag the windows set (Esc,
// Cancel) and the worker reads.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <string>

#include "base/operator.h"

namespace tqx::ui {

class QtOperator : public QObject, public base::Operator {
    Q_OBJECT
public:
    QtOperator();

    void ShowMessage(int stringId, const std::string& argument = {}) override;
    void ShowText(const std::string& text) override;
    void ShowBox(base::BoxKind kind, int captionId, const std::string& text) override;
    bool AskYesNo(int stringId, const std::string& argument = {}) override;
    void SetStatus(const std::string& text) override;
    void BeginProgress(const std::string& title) override;
    void UpdateProgress(int percent) override;
    void EndProgress() override;
    bool CancelRequested() override { return cancel_.load(); }
    void SetWaitCursor(bool on) override;

    // The window boxes are centred on (none: the screen).
    void SetOwner(QWidget* owner) { owner_ = owner; }
    void RequestCancel() { cancel_.store(true); }
    void ClearCancel() { cancel_.store(false); }

    // What a box or question would show, for tests and screenshots; when
    // set, nothing is shown and questions get the preset answer.
    struct Recorded {
        base::BoxKind kind;
        int caption;
        QString text;
    };
    void Record(bool on, bool answerYes = true);
    const QList<Recorded>& RecordedBoxes() const { return recorded_; }

signals:
    void statusChanged(const QString& text);
    void progressStarted(const QString& title);
    void progressChanged(int percent);
    void progressEnded();

private:
    void Box(base::BoxKind kind, int captionId, const QString& text);
    bool Ask(const QString& text);
    // Runs f on the window thread and waits for it.
    template <typename F>
    void OnWindowThread(F f);

    QPointer<QWidget> owner_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> shownPercent_{-1};  // the last percentage signalled
    int waitCursorDepth_ = 0;
    bool record_ = false;
    bool recordedAnswer_ = true;
    QList<Recorded> recorded_;
};

}  // namespace tqx::ui
