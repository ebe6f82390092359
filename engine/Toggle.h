#pragma once
// An on/off switch. A click (pointer click, or the script setting isOn) flips it while it is
// interactable, active and enabled; a change of isOn raises onValueChanged with the new value.
// In a group that is active and enabled (ToggleGroup), at most one toggle is on: turning one on
// turns the others off first (their events come before its own), and the last one on stays on
// unless the group allows switching off. A toggle is a member of its group while it is enabled.
// Main thread only.
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"

namespace VornEngine {

class ToggleGroup;

class Toggle : public Component, public PointerClickHandler {
public:
    Event<bool> onValueChanged;
    bool interactable = true;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group and joins the new one (nullptr: none); a toggle that is on turns the
    // new group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Copies isOn, interactable and the group (mapped into a cloned subtree); not the listeners.
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    ToggleGroup* activeGroup() const;

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace VornEngine
