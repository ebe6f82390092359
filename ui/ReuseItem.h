#pragma once
// One pooled item of the self-driven scroll grid (ZVScroll): the index it was generated for
// (its key in the change queue), the index it shows now (-1 while it is in the pool) and the
// object and identifier that Lua supplies. Shared between the grid and Lua.
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/SceneObject.h"

class ReuseItem {
public:
    int32_t genIndex = 0;
    int32_t index = 0;
    VornEngine::Handle<VornEngine::SceneObject> o;
    std::string uiid;
};
