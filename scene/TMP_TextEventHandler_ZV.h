#pragma once
// Relays clicks on the links of the object's rich text to Lua. Set up when it is created: the
// rich text of its object, and the camera of the hit tests (UI variant: none under a
// screen-overlay canvas, otherwise the canvas's camera; world variant: the scene's main camera).
// A click inside the text's rectangle on a link calls LinkClickEvent(id, text, index); the click
// entries of the trigger never run, its other pointer events run their entries as before.
// Main thread only.
#include "engine/Canvas.h"
#include "engine/EventTrigger.h"
#include "engine/RichText.h"
#include "engine/lua/LuaRef.h"

class TMP_TextEventHandler_ZV : public VornEngine::EventTrigger {
public:
    VornEngine::Lua::LuaFunction LinkClickEvent;  // (string id, string text, int index)

    void OnPointerClick(VornEngine::PointerEventData& data) override;

    VornEngine::RichText* textComponent() const { return m_TextComponent.get(); }
    VornEngine::CanvasCamera* hitCamera() const { return m_Camera.get(); }

protected:
    void Awake() override;

private:
    VornEngine::Handle<VornEngine::RichText> m_TextComponent;
    VornEngine::Handle<VornEngine::CanvasCamera> m_Camera;
    VornEngine::Handle<VornEngine::Canvas> m_Canvas;
};
