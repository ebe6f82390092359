#pragma once
// Keeps at most one of its toggles on (Toggle says how). With allowSwitchOff false (the
// default), once the group starts or is enabled exactly one of its toggles is on: the first one
// is turned on when none is, and all but the first are turned off when several are. Toggles
// join and leave through Toggle::SetGroup and as they are enabled and disabled; a destroyed
// toggle drops out. Main thread only.
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Component.h"

namespace VornEngine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every member but `toggle` off, with or without their events.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    // The members that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every member off, also the last one on.
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();
    // The live members, in the order they joined.
    std::vector<Toggle*> toggles() const;

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }
    void CopyFrom(const Component& source, const CloneMap& map) override;

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace VornEngine
