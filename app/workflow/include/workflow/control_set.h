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

    int Focus() const { return focus_; }
    int DefaultButton() const { return defaultButton_; }
    // The operator's next Enter presses this button, which has the focus.
    void FocusAndDefault(int id);

private:
    const ControlState* Find(int id) const;
    ControlState* Find(int id);

    std::vector<std::pair<int, ControlState>> controls_;
    int focus_ = 0;
    int defaultButton_ = 0;
};

}  // namespace tqx::workflow
