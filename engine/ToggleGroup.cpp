/*
 * Holds the member list and enforces the rule by calling Set on the members, which in turn ask the
 * group whether any is still on. Loops run over the copy that toggles() returns, because a
 * listener may make toggles join or leave meanwhile.
 */
#include "engine/ToggleGroup.h"

#include <algorithm>

#include "engine/Toggle.h"

namespace VornEngine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    for (const auto& t : toggles_)
        if (t) live.push_back(t.get());
    return live;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Handle<Toggle>& t) { return !t; });
    // A second registration is ignored and keeps the toggle's place, which matters because
    // EnsureValidState favours the first member.
    if (toggle && std::find(toggles_.begin(), toggles_.end(), Handle<Toggle>(toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Handle<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : toggles())
        if (t != toggle) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles())
        if (t->isOn()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Without this, the last toggle on would put itself back on in Set.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    auto members = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !members.empty()) {
        members.front()->SetIsOn(true);
    }
    // Asked anew, since turning the first one on may have run listeners. With A and C on, A stays
    // and C goes off.
    auto on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    allowSwitchOff = static_cast<const ToggleGroup&>(source).allowSwitchOff;
}

}  // namespace VornEngine
