// The controls of one window as plain state, by id: shown or hidden,
// enabled or grayed, checked, their caption (a string id), and which one has
// the keyboard focus and which is the default button. The window copies
// this onto its widgets after every event.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace tqx::workflow {

struct ControlState {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    int captionId = 0;  // 0: the control has no caption of its own
};

class ControlSet {
public:
    ControlSet(std::initializer_list<std::pair<int, ControlState>> controls);

    // An id the window does not have reads as hidden and grayed.
    const ControlState& operator[](int id) const;
    bool Usable(int id) const;  // shown and enabled: a press is taken

    void Show(int id, bool visible);
    void Enable(int id, bool enabled);
    void Check(int id, bool checked);
    void SetCaption(int id, int captionId);

    // While a long step runs: every control but those named reads as
    // grayed, so that nothing looks usable that takes no press; Release
    // shows again what the rules have enabled meanwhile.
    void Hold(std::initializer_list<int> exempt);
    void Release();

    int Focus() const { return focus_; }
    int DefaultButton() const { return defaultButton_; }
    // The operator's next Enter presses this button, which has the focus.
    void FocusAndDefault(int id);

private:
    const ControlState* Find(int id) const;
    ControlState* Find(int id);

    void Refresh();

    std::vector<std::pair<int, ControlState>> controls_;  // as the rules leave them
    std::vector<std::pair<int, ControlState>> shown_;     // as the window shows them
    std::vector<int> exempt_;
    bool held_ = false;
    int focus_ = 0;
    int defaultButton_ = 0;
};

}  // namespace tqx::workflow
