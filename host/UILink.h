#pragma once
// The editor-authored lists of a view: its widgets, its selectable widgets and other objects.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "host/BindUI.h"

namespace ZVFwk::Core {

class UILink : public VornEngine::Component {
public:
    std::vector<std::shared_ptr<BindUI>> uiList;
    std::vector<std::shared_ptr<BindUI>> selectableList;
    std::vector<std::shared_ptr<BindUI>> objList;
};

}  // namespace ZVFwk::Core
