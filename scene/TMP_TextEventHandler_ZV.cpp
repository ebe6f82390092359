/*
 * Finds the text and its hit-test camera once in Awake, then tests each click against them. A
 * canvas or camera that changes afterwards is not looked up again.
 */
#include "scene/TMP_TextEventHandler_ZV.h"

#include "engine/EngineCallback.h"
#include "engine/PointerEventData.h"
#include "engine/SceneObject.h"
#include "engine/lua/LuaStack.h"

using namespace VornEngine;

void TMP_TextEventHandler_ZV::Awake() {
    m_TextComponent = sceneObject()->GetComponent<RichText>();
    RichText* text = m_TextComponent.get();
    if (!text) return;
    if (!text->worldSpace()) {
        m_Canvas = Canvas::Above(sceneObject());
        if (Canvas* canvas = m_Canvas.get()) m_Camera = canvas->eventCamera();
    } else {
        m_Camera = CanvasCamera::main();
    }
}

void TMP_TextEventHandler_ZV::OnPointerClick(PointerEventData& data) {
    RichText* text = m_TextComponent.get();
    if (!text) return;
    const CanvasCamera* camera = m_Camera.get();
    // Both tests must use the same camera, or they would disagree about where the pointer lies on
    // the text.
    if (!text->IsIntersectingRectTransform(data.position, camera)) return;
    int index = text->FindIntersectingLink(data.position, camera);
    if (index < 0 || !LinkClickEvent) return;
    // Copied by value, since the callback may change the text and with it the list of links.
    const TextLinkInfo link = text->links()[static_cast<size_t>(index)];
    // A copy: the callback may replace its own field.
    Lua::LuaFunction f = LinkClickEvent;
    // The index counts from 0: the first link arrives in Lua as 0, not 1.
    EngineCallback::Run([&] { f.Call(link.linkId, link.linkText, static_cast<int32_t>(index)); });
}
