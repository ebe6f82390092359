#include "engine/EventTrigger.h"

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
    for (auto& e : events) e.Raise(data);
}

}  // namespace VornEngine
