/*
 * Keeps each dialog control's own state and a shown copy rebuilt from it after every change. Hold
 * disables all but the exempt ids in the shown copy only, so Release brings back each control's
 * own enabled state. Changes to an unknown id are ignored, and lookups return the first entry with
 * the id.
 */
#include "workflow/control_set.h"

#include <algorithm>
#include <utility>

namespace tqx::workflow {
namespace {

const ControlState kAbsent{false, false, false, 0};

}  // namespace

ControlSet::ControlSet(std::initializer_list<std::pair<int, ControlState>> controls)
    : controls_(controls), shown_(controls) {}

const ControlState* ControlSet::Find(int id) const {
    for (const auto& [controlId, state] : controls_) {
        if (controlId == id) return &state;
    }
    return nullptr;
}

ControlState* ControlSet::Find(int id) { return const_cast<ControlState*>(std::as_const(*this).Find(id)); }

// Reads the shown copy, so a held control reads as disabled; an unknown id reads as absent with
// every flag false.
const ControlState& ControlSet::operator[](int id) const {
    for (const auto& [controlId, state] : shown_) {
        if (controlId == id) return state;
    }
    return kAbsent;
}

// Rebuilt from the own states each time, so an Enable made while held takes effect only at
// Release.
void ControlSet::Refresh() {
    shown_ = controls_;
    if (!held_) return;
    for (auto& [id, state] : shown_)
        if (std::find(exempt_.begin(), exempt_.end(), id) == exempt_.end()) state.enabled = false;
}

void ControlSet::Hold(std::initializer_list<int> exempt) {
    held_ = true;
    exempt_.assign(exempt);
    Refresh();
}

void ControlSet::Release() {
    held_ = false;
    Refresh();
}

bool ControlSet::Usable(int id) const {
    const ControlState& c = (*this)[id];
    return c.visible && c.enabled;
}

void ControlSet::Show(int id, bool visible) {
    if (ControlState* c = Find(id)) c->visible = visible;
    Refresh();
}

void ControlSet::Enable(int id, bool enabled) {
    if (ControlState* c = Find(id)) c->enabled = enabled;
    Refresh();
}

void ControlSet::Check(int id, bool checked) {
    if (ControlState* c = Find(id)) c->checked = checked;
    Refresh();
}

void ControlSet::SetCaption(int id, int captionId) {
    if (ControlState* c = Find(id)) c->captionId = captionId;
    Refresh();
}

// Focus and default button lie outside the control states and are untouched by Hold.
void ControlSet::FocusAndDefault(int id) {
    focus_ = id;
    defaultButton_ = id;
}

}  // namespace tqx::workflow
