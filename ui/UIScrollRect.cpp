/*
 * Passes drag begin and end on to Lua after the base class has handled them, so a callback finds
 * the scroll view's own work done; unset callbacks are skipped.
 */
#include "ui/UIScrollRect.h"

#include "engine/EngineCallback.h"
#include "engine/lua/LuaStack.h"

using VornEngine::EngineCallback;

void UIScrollRect::OnBeginDrag(VornEngine::PointerEventData& data) {
    ScrollRect::OnBeginDrag(data);
    if (LuaOnBeginDrag) EngineCallback::Run([&] { LuaOnBeginDrag.Call(); });
}

void UIScrollRect::OnEndDrag(VornEngine::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    if (LuaOnEndDrag) EngineCallback::Run([&] { LuaOnEndDrag.Call(); });
}

void UIScrollRect::OnDestroy() {
    ScrollRect::OnDestroy();
    LuaOnBeginDrag = {};
    LuaOnEndDrag = {};
}
