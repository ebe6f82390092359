#pragma once
// A scroll view that also tells Lua when a drag begins and ends: after the scroll view's own
// handling of each, it calls LuaOnBeginDrag or LuaOnEndDrag (no arguments) when set. An error
// raised by a callback is logged. Both references are released when the component is
// destroyed. Main thread only.
#include "engine/ScrollRect.h"
#include "engine/lua/LuaRef.h"

class UIScrollRect : public VornEngine::ScrollRect {
public:
    VornEngine::Lua::LuaFunction LuaOnBeginDrag;
    VornEngine::Lua::LuaFunction LuaOnEndDrag;

    void OnBeginDrag(VornEngine::PointerEventData& data) override;
    void OnEndDrag(VornEngine::PointerEventData& data) override;

protected:
    void OnDestroy() override;
};
