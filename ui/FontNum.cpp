/*
 * Turns a string into a row of child images. SetString parks the pooled glyph objects under the
 * holder, takes one slot per drawable character, gives it its sprite and size, then runs a single
 * layout pass. Init has to come first, as it makes the layout group, the holder and the cached
 * handles, so SetString calls it itself. AutoSize can afterwards fit the element to the glyphs
 * that are showing.
 */
#include "ui/FontNum.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/ContentSizeFitter.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

using namespace VornEngine;

namespace Qel::UI {

void FontNum::Awake() {
    Init();
}

void FontNum::OnEnable() {
    // Skipped until Init has run; while playing, Init does the first drawing itself.
    if (init) SetString(num);
}

void FontNum::Init() {
    if (Application::isPlaying()) {
        if (init) return;
    } else {
        init = false;
    }
    // Set before the SetString call below, which enters Init again: while playing, that inner call
    // then returns at once.
    init = true;
    rt = RectTransform::Ensure(sceneObject());
    // Comes before EnsureHolder, because it destroys every child, the holder included.
    clear();
    HorizontalLayoutGroup* group = sceneObject()->GetComponent<HorizontalLayoutGroup>();
    if (!group) group = sceneObject()->AddComponent<HorizontalLayoutGroup>();
    layout = group;
    fitter = sceneObject()->GetComponent<ContentSizeFitter>();
    if (fitter) fitter->SetEnabled(false);
    group->spacing = interval;
    // The group only positions the glyphs; their sizes stay those that SetString takes from the
    // sprites.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->childAlignment = alignment;
    EnsureHolder();
    // Only while playing: otherwise the flag is reset on each entry, and SetString and Init would
    // call each other without end.
    if (Application::isPlaying()) SetString(num);
}

void FontNum::EnsureHolder() {
    if (go_cache) return;
    // A holder already under the element is taken up again, so an empty handle does not lead to a
    // second one.
    for (auto& child : sceneObject()->children())
        if (!child->IsDestroyed() && child->name() == "font_cache") {
            go_cache = child.get();
            return;
        }
    SceneObject* holder = SceneObject::Create("font_cache", sceneObject());
    holder->transform().localPosition = {0, 0, 0};
    go_cache = holder;
}

void FontNum::clear() {
    std::vector<SceneObject*> children;
    // Copied first, so that destroying a child cannot disturb the list being walked.
    for (auto& child : sceneObject()->children()) children.push_back(child.get());
    for (SceneObject* child : children) Object::DestroyAtOnce(child);
    sp_list.clear();
    go_cache = nullptr;
}

std::vector<SceneObject*> FontNum::pool() const {
    std::vector<SceneObject*> out;
    for (auto& h : sp_list) out.push_back(h.get());
    return out;
}

// Null means that the character is not drawn. '7' gives sprites[7] and 'C' gives
// letter_sprites[2]; a digit past the end of its list falls through to the switch and ends as null
// too.
FontNum::SpriteRef FontNum::GlyphFor(char c) const {
    if (c >= '0' && c <= '9') {
        size_t d = static_cast<size_t>(c - '0');
        if (d < sprites.size()) return sprites[d];
    }
    if (c >= 'A' && c <= 'Z') {
        size_t i = static_cast<size_t>(c - 'A');
        return i < letter_sprites.size() ? letter_sprites[i] : nullptr;
    }
    switch (c) {
        case '(':
            return parenthesis_l;
        case ')':
            return parenthesis_r;
        case '+':
            return add_sprite;
        case '-':
            return sub_sprite;
        case '.':
            return point_sprite;
        case '/':
            return slash_sprite;
        case 'b':
            return parenthesis_b;
        case 'k':
            return parenthesis_k;
        case 'm':
            return parenthesis_m;
        default:
            return nullptr;
    }
}

// SetString asks for slots in rising order from 0, so k is at most the pool's size and one new
// object is enough to fill the gap.
SceneObject* FontNum::TakeSlot(size_t k) {
    // A slot whose object was destroyed from outside is made again in its place.
    if (k < sp_list.size() && !sp_list[k])
        sp_list.erase(sp_list.begin() + static_cast<long>(k), sp_list.end());
    if (sp_list.size() <= k) {
        SceneObject* o = SceneObject::Create("font_num_" + std::to_string(k), go_cache.get());
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>()->raycastTarget = false;
        sp_list.emplace_back(o);
    }
    SceneObject* o = sp_list[k].get();
    o->transform().SetParent(&sceneObject()->transform());
    // Placed behind the children already there, so that sibling order, which the layout follows,
    // is text order.
    o->SetSiblingIndex(static_cast<int>(sceneObject()->children().size()));
    o->transform().localScale = {1, 1, 1};
    o->transform().localPosition = {0, 0, 0};
    o->transform().localEulerAngles = {};
    o->SetActive(true);
    return o;
}

void FontNum::SetString(const std::string& text) {
    Init();
    // text may be num itself, as in the calls from Init and OnEnable; the assignment then changes
    // nothing.
    num = text;
    // clear() called from outside took the holder with it; a new one serves from here on.
    EnsureHolder();
    // Parks every live glyph first, so a shorter text leaves no old one showing: going from "125"
    // to "7" reuses slot 0 and leaves slots 1 and 2 inactive under the holder.
    for (auto& h : sp_list) {
        if (SceneObject* o = h.get()) {
            o->SetActive(false);
            o->transform().SetParent(&go_cache->transform());
        }
    }
    size_t k = 0;
    for (char c : num) {
        SpriteRef glyph = GlyphFor(c);
        // A skipped character does not advance k: "1?2" fills slots 0 and 1 with no gap.
        if (!glyph) continue;
        SceneObject* o = TakeSlot(k++);
        o->GetComponent<Image>()->sprite = glyph;
        RectTransform::Of(o)->SetSizeDelta(
            {static_cast<float>(glyph->width), static_cast<float>(glyph->height)});
    }
    // One layout, with the fitter, for every text (the first included); then both stay off so
    // later changes of the element leave the glyphs where they are.
    HorizontalLayoutGroup* group = layout.get();
    if (!group) return;
    if (fitter) fitter->SetEnabled(true);
    group->SetEnabled(true);
    ContentSizeFitter::RebuildLayoutNow(rt.get());
    if (fitter) fitter->SetEnabled(false);
    group->SetEnabled(false);
}

void FontNum::AutoSize() {
    float width = 0, height = 0;
    for (auto& h : sp_list) {
        SceneObject* o = h.get();
        if (!o || !o->activeSelf()) continue;
        Rect r = RectTransform::Of(o)->rect();
        // A width still at 0 marks the first glyph, which has no gap before it: widths 20 and 30
        // with interval 2 give 52. With no active glyph the element is sized 0 by 0.
        if (width != 0) width += interval;
        width += r.width;
        height = std::max(height, r.height);
    }
    if (RectTransform* self = rt.get()) {
        self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
        self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    }
}

}  // namespace Qel::UI
