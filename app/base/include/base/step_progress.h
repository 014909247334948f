// What a long step (a preview, a scan, profile creation) tells while it
// runs, and how it learns that the operator wants it to stop: the narrow
// part of the Operator that the engine and the scanner object may use.
// Everything else a step has to say it returns (base/result.h).
//
// Threads: a step calls these from whatever thread runs it, so every
// implementation must be cheap and safe to call from any thread.
#pragma once

#include <string>

namespace tqx::base {

class StepProgress {
public:
    virtual ~StepProgress() = default;

    // The status line of the profiling window.
    virtual void SetStatus(const std::string& /*text*/) {}

    // Begin, then Update with 0..100, then End. The title is also the
    // status line's text while the step runs.
    virtual void BeginProgress(const std::string& title) = 0;
    virtual void UpdateProgress(int percent) = 0;
    virtual void EndProgress() = 0;

    // True once the operator asked to cancel the running step (Esc, Cancel).
    virtual bool CancelRequested() = 0;

    // The hourglass while a step runs.
    virtual void SetWaitCursor(bool on) = 0;
};

// For a step that nobody watches (a tool, a benchmark): shows nothing and
// is never cancelled.
class NoProgress : public StepProgress {
public:
    void BeginProgress(const std::string&) override {}
    void UpdateProgress(int) override {}
    void EndProgress() override {}
    bool CancelRequested() override { return false; }
    void SetWaitCursor(bool) override {}
};

}  // namespace tqx::base
