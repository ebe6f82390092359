/*
 * Flips a switch and settles the result with its group before its own event is raised. Clicks and
 * the public setters meet in Set, which has the group turn the others off or takes the change
 * back.
 */
#include "engine/Toggle.h"

#include "engine/ToggleGroup.h"

namespace VornEngine {

ToggleGroup* Toggle::activeGroup() const {
    ToggleGroup* g = group_.get();
    return g && g->activeAndEnabled() && activeAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group is told: the others' Set(false) calls then find this one on and are
    // not taken back.
    isOn_ = on;
    if (ToggleGroup* g = activeGroup()) {
        if (isOn_) {
            g->NotifyToggleOn(this, notify);
        } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
            isOn_ = true;  // the last one on stays on
            return;
        }
    }
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(this);
    group_ = group;
    if (group && activeAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_ && group->activeAndEnabled()) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (interactable && activeAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    const auto& from = static_cast<const Toggle&>(source);
    interactable = from.interactable;
    // Written directly, so copying raises no event; joining the group is left to OnEnable.
    isOn_ = from.isOn_;
    group_ = map.Map(from.group_);
}

}  // namespace VornEngine
