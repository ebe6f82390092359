/*
 * Gathers dirty layout groups in one static list of handles and lays them out in Run. Marking only
 * adds to the list; Run takes the usable groups out of it, orders them by depth and calls the four
 * layout steps on them. Each step finishes for all groups before the next begins, so sizes flow up
 * from children before positions flow down from parents.
 */
#include "engine/LayoutPass.h"

#include <algorithm>
#include <vector>

#include "engine/EngineCallback.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace VornEngine {
namespace {

std::vector<Handle<LayoutGroup>>& dirty() {
    static std::vector<Handle<LayoutGroup>> list;
    return list;
}

// A root object has depth 0, its child 1. The object must not be null.
int Depth(const SceneObject* o) {
    int depth = 0;
    for (; o->parent(); o = o->parent()) ++depth;
    return depth;
}

}  // namespace

void LayoutPass::MarkDirty(LayoutGroup* group) {
    // The IsDirty test keeps a group from being listed, and so laid out, twice.
    if (!group || group->IsDestroyed() || IsDirty(group)) return;
    dirty().emplace_back(group);
}

bool LayoutPass::IsDirty(const LayoutGroup* group) {
    auto& list = dirty();
    return std::any_of(list.begin(), list.end(), [group](auto& h) { return h.get() == group; });
}

void LayoutPass::MarkLayoutForRebuild(RectTransform* element) {
    if (!element || element->IsDestroyed()) return;
    SceneObject* o = element->sceneObject();
    auto groups = o->GetComponents<LayoutGroup>();
    for (LayoutGroup* g : groups) MarkDirty(g);
    for (o = o->parent(); o; o = o->parent()) {
        groups = o->GetComponents<LayoutGroup>();
        if (groups.empty()) break;
        for (LayoutGroup* g : groups) MarkDirty(g);
    }
}

void LayoutPass::Run() {
    if (dirty().empty()) return;
    std::vector<std::pair<int, Handle<LayoutGroup>>> groups;
    // Groups that are inactive now are dropped, not kept for a later pass; LayoutGroup marks
    // itself again when it is enabled.
    for (auto& h : dirty())
        if (h && h->activeAndEnabled()) groups.emplace_back(Depth(h->sceneObject()), h);
    // Cleared before the steps run, so a group marked by a step stays listed for the next pass.
    dirty().clear();
    // Deepest first: depths 0, 2, 1 become 2, 1, 0. Groups of equal depth keep the order in which
    // they were marked.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
    auto step = [&groups](bool deepestFirst, void (LayoutGroup::*fn)()) {
        auto run = [fn](auto& entry) {
            LayoutGroup* g = entry.second.get();
            // Checked again at every step, because an earlier callback may have destroyed or
            // disabled the group.
            if (g && g->activeAndEnabled()) EngineCallback::Run([&] { (g->*fn)(); });
        };
        if (deepestFirst)
            std::for_each(groups.begin(), groups.end(), run);
        else
            std::for_each(groups.rbegin(), groups.rend(), run);
    };
    step(true, &LayoutGroup::CalculateLayoutInputHorizontal);
    step(false, &LayoutGroup::SetLayoutHorizontal);
    step(true, &LayoutGroup::CalculateLayoutInputVertical);
    step(false, &LayoutGroup::SetLayoutVertical);
}

void LayoutPass::Reset() {
    dirty().clear();
}

}  // namespace VornEngine
