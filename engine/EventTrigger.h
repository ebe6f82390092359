#pragma once
// The event-entry component: a list of entries, each a pointer-event kind with its listeners.
// It handles every pointer-event kind; each handler raises the listeners of the entries of its
// kind, in list order. Derived components override handlers to replace that behaviour for
// those kinds. Entries are not copied when the object is cloned (their listeners are code).
// Main thread only.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"

namespace VornEngine {

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    struct Entry {
        PointerEventKind eventID = PointerEventKind::PointerClick;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Appends an entry of that kind and returns it.
    Entry& AddEntry(PointerEventKind kind);

    void OnPointerEnter(PointerEventData& data) override { Run(PointerEventKind::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Run(PointerEventKind::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Run(PointerEventKind::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Run(PointerEventKind::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Run(PointerEventKind::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Run(PointerEventKind::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Run(PointerEventKind::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Run(PointerEventKind::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Run(PointerEventKind::EndDrag, data); }

protected:
    // Raises the listeners of every entry of the kind.
    void Run(PointerEventKind kind, PointerEventData& data);
};

}  // namespace VornEngine
