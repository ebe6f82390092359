#pragma once
// Relays pointer down and up on its object to two events, each raised with the pointer event.
// The input system calls the handlers on the main thread; the events live with the component.
#include "engine/Component.h"
#include "engine/PointerHandlers.h"
#include "ui/ComponentEvent.h"

class Click : public VornEngine::Component,
              public VornEngine::PointerUpHandler,
              public VornEngine::PointerDownHandler {
public:
    class ClickEvent : public VornUi::ComponentEvent<VornEngine::PointerEventData&> {
    public:
        using ComponentEvent::ComponentEvent;
    };

    ClickEvent onClickDown{*this};
    ClickEvent onClickUp{*this};

    void OnPointerUp(VornEngine::PointerEventData& data) override { onClickUp.Raise(data); }
    void OnPointerDown(VornEngine::PointerEventData& data) override { onClickDown.Raise(data); }
};
