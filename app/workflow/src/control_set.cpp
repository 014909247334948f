#include "workflow/control_set.h"

#include <utility>

namespace tqx::workflow {
namespace {

const ControlState kAbsent{false, false, false, 0};

}  // namespace

ControlSet::ControlSet(std::initializer_list<std::pair<int, ControlState>> controls) : controls_(controls) {}

const ControlState* ControlSet::Find(int id) const {
    for (const auto& [controlId, state] : controls_) {
        if (controlId == id) return &state;
    }
    return nullptr;
}

ControlState* ControlSet::Find(int id) { return const_cast<ControlState*>(std::as_const(*this).Find(id)); }

const ControlState& ControlSet::operator[](int id) const {
    const ControlState* c = Find(id);
    return c ? *c : kAbsent;
}

bool ControlSet::Usable(int id) const {
    const ControlState& c = (*this)[id];
    return c.visible && c.enabled;
}

void ControlSet::Show(int id, bool visible) {
    if (ControlState* c = Find(id)) c->visible = visible;
}

void ControlSet::Enable(int id, bool enabled) {
    if (ControlState* c = Find(id)) c->enabled = enabled;
}

void ControlSet::Check(int id, bool checked) {
    if (ControlState* c = Find(id)) c->checked = checked;
}

void ControlSet::SetCaption(int id, int captionId) {
    if (ControlState* c = Find(id)) c->captionId = captionId;
}

void ControlSet::FocusAndDefault(int id) {
    focus_ = id;
    defaultButton_ = id;
}

}  // namespace tqx::workflow
