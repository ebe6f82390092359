#include "engine/EventTrigger.h"

#include "engine/EngineCallback.h"

namespace VornEngine {

EventTrigger::Entry& EventTrigger::AddEntry(PointerEventKind kind) {
    triggers.push_back({kind, {}});
    return triggers.back();
}

void EventTrigger::Run(PointerEventKind kind, PointerEventData& data) {
    // A listener may change the list: the matching events are taken first.
    std::vector<Event<PointerEventData&>> events;
    for (auto& e : triggers)
        if (e.eventID == kind) events.push_back(e.callback);
    // An entry whose listener throws is logged; the other entries still run.
    for (auto& e : events) EngineCallback::Run([&] { e.Raise(data); });
}

}  // namespace VornEngine
