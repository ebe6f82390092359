#pragma once
// Relays begin drag, drag and end drag on its object to three events, each raised with the
// pointer event. The input system calls the handlers on the main thread; the events live with
// the component.
#include "engine/Component.h"
#include "engine/PointerHandlers.h"
#include "ui/ComponentEvent.h"

class Drag : public VornEngine::Component,
             public VornEngine::BeginDragHandler,
             public VornEngine::DragHandler,
             public VornEngine::EndDragHandler {
public:
    class DragEvent : public VornUi::ComponentEvent<VornEngine::PointerEventData&> {
    public:
        using ComponentEvent::ComponentEvent;
    };

    DragEvent onDragBegin{*this};
    DragEvent onDrag{*this};
    DragEvent onDragEnd{*this};

    void OnBeginDrag(VornEngine::PointerEventData& data) override { onDragBegin.Raise(data); }
    void OnDrag(VornEngine::PointerEventData& data) override { onDrag.Raise(data); }
    void OnEndDrag(VornEngine::PointerEventData& data) override { onDragEnd.Raise(data); }
};
