#pragma once
// Editor-authored binding records that the scripts walk to find the objects of a view.
#include <vector>

#include "engine/Component.h"
#include "host/GameObjectBind.h"

namespace ZVFwk::Core {

class GameObjectSeek : public VornEngine::Component {
public:
    std::vector<GameObjectBind> gameObjectBinds;
};

}  // namespace ZVFwk::Core
