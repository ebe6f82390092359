#include "ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/EngineCallback.h"
#include "engine/EventTrigger.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"

using namespace VornEngine;

namespace {

// Runs a callback protected; false when it destroyed the component that called it.
template <class Fn, class Arg>
bool Notify(const Component* self, const Fn& callback, Arg arg) {
    if (!callback) return true;
    Fn copy = callback;  // the callback may replace itself
    Handle<const Component> alive(self);
    EngineCallback::Run([&] { copy(arg); });
    return static_cast<bool>(alive);
}

}  // namespace

void PageView::Awake() {
    SceneObject* object = sceneObject();
    auto* trigger = object->GetComponent<EventTrigger>();
    if (!trigger) trigger = object->AddComponent<EventTrigger>();
    // The entries call through a handle: the trigger may outlive this component.
    Handle<PageView> self(this);
    trigger->triggers.clear();
    trigger->AddEntry(PointerEventKind::BeginDrag).callback.Subscribe([self](PointerEventData& d) {
        if (PageView* p = self.get()) p->OnBeginDrag(d);
    });
    trigger->AddEntry(PointerEventKind::Drag).callback.Subscribe([self](PointerEventData& d) {
        if (PageView* p = self.get()) p->OnDrag(d);
    });
    trigger->AddEntry(PointerEventKind::EndDrag).callback.Subscribe([self](PointerEventData& d) {
        if (PageView* p = self.get()) p->OnEndDrag(d);
    });
    rect_ = object->GetComponent<ScrollRect>();
    if (rect_ && unrestricted) rect_->movementType = ScrollRect::MovementType::Unrestricted;
    Reset(pageIndex_);
    if (rect_) rect_->decelerationRate = 0;
}

float PageView::ViewWidth() const {
    RectTransform* view = rectRectTransform_.get();
    return view ? view->rect().width : 0;
}

float PageView::ContentWidth() const {
    RectTransform* content = contentRectTransform_.get();
    return content ? content->rect().width : 0;
}

float PageView::ContentX() const {
    RectTransform* content = contentRectTransform_.get();
    return content ? content->anchoredPosition().x : 0;
}

float PageView::Scroll() const {
    RectTransform* content = contentRectTransform_.get();
    if (!content) return 0;
    return content->parentRect().x - (content->transform().localPosition.x + content->rect().x);
}

// The content's left edge goes to normalized × (W - V) left of the view's, which centres page k
// at its snap target whatever the widths of the pages.
void PageView::PlaceContent(float normalized) {
    RectTransform* content = contentRectTransform_.get();
    if (!content) return;
    float x = content->parentRect().x - normalized * (ContentWidth() - ViewWidth()) - content->rect().x;
    if (std::isfinite(x)) content->transform().localPosition.x = x;
}

void PageView::BuildOffsets() {
    pageOffestList_.clear();
    RectTransform* content = contentRectTransform_.get();
    if (!content) return;
    float view = ViewWidth();
    float sum = 0;
    for (auto& child : content->sceneObject()->children()) {
        RectTransform* page = RectTransform::Of(child.get());
        float width = page ? page->rect().width : 0;
        pageOffestList_.push_back(sum + (width - view) * 0.5f);
        sum += width;
    }
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sum);
    if (sum - view <= 0) {
        for (float& offset : pageOffestList_) offset += (view - sum) * 0.5f;
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, view + 2);
    }
}

void PageView::Reset(int32_t index) {
    pageOffestList_.clear();
    ScrollRect* scroll = rect_.get();
    rectRectTransform_ = scroll ? RectTransform::Of(scroll->sceneObject()) : nullptr;
    contentRectTransform_ = scroll ? scroll->content.get() : nullptr;
    RectTransform* content = contentRectTransform_.get();
    pageCount_ = content ? static_cast<int32_t>(content->sceneObject()->children().size()) : 0;
    pageIndex_ = std::clamp(index, 0, std::max(0, pageCount_ - 1));
    if (content) {
        float height = content->rect().height;
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetSizeDelta({0, height});
    }
    BuildOffsets();
}

void PageView::AddPanel(RectTransform* panel) {
    RectTransform* content = contentRectTransform_.get();
    if (!panel || !content || panel == content) return;
    Vector3 world = panel->transform().position();
    panel->transform().SetParent(&content->transform());
    if (panel->transform().parent() != &content->transform()) return;  // the content lies inside panel
    panel->transform().SetPosition(world);
    panel->SetAsLastSibling();
    BuildOffsets();
    pageCount_ = static_cast<int32_t>(content->sceneObject()->children().size());
    SetTarget(pageIndex_);
    ScalePages();
}

void PageView::SetTarget(int32_t page) {
    if (page < 0 || page >= static_cast<int32_t>(pageOffestList_.size())) return;
    pageOffset_ = pageOffestList_[page];
    float hidden = ContentWidth() - ViewWidth();
    targethorizontal_ = hidden > 0 ? pageOffset_ / hidden : 0;
}

void PageView::ScalePages() {
    RectTransform* content = contentRectTransform_.get();
    if (!content) return;
    float centre = ViewWidth() * 0.5f;
    float contentX = content->anchoredPosition().x;
    for (auto& child : content->sceneObject()->children()) {
        RectTransform* page = RectTransform::Of(child.get());
        if (!page) continue;
        float distance = std::abs(centre - (page->anchoredPosition().x + contentX));
        // Without a sensitivity only the centred page keeps its full size.
        float scale = scale_sensitivity > 0 ? 1 - distance / scale_sensitivity
                      : distance > 0        ? -std::numeric_limits<float>::infinity()
                                            : 1;
        if (scale_min > scale) scale = scale_min;
        if (!std::isfinite(scale)) scale = 1;
        page->transform().localScale = {scale, scale, scale};
    }
}

void PageView::OnBeginDrag(PointerEventData&) {
    isDrag_ = true;
    Notify(this, drag_begin_func, ContentX());
}

void PageView::OnDrag(PointerEventData&) {
    isDrag_ = true;
    ScalePages();
    Notify(this, drag_func, ContentX());
}

void PageView::OnEndDrag(PointerEventData&) {
    isDrag_ = false;
    stopMove_ = false;
    startTime_ = 0;
    if (pageCount_ <= 0) return;
    // The distance from the current page's snap position, in view units.
    float a = targethorizontal_ * (ContentWidth() - ViewWidth()) - Scroll();
    if (std::abs(a) > static_cast<float>(overPixel)) {
        int32_t page = pageIndex_;
        if (a < 0 && page < pageCount_ - 1)
            ++page;
        else if (a > 0 && page > 0)
            --page;
        SetTarget(page);
        if (page != pageIndex_ && !Notify(this, func, page)) return;
        pageIndex_ = page;
    }
    Notify(this, not_astrict_func, pageIndex_);
}

void PageView::SetPageIndex(int32_t index) {
    if (index < 0 || index >= pageCount_) return;
    isDrag_ = false;
    stopMove_ = false;
    startTime_ = 0;
    SetTarget(index);
    if (index != pageIndex_ && !Notify(this, func, index)) return;
    if (!Notify(this, not_astrict_func, index)) return;
    pageIndex_ = index;
}

void PageView::Update() {
    if (isDrag_ || stopMove_) return;
    if (!Notify(this, rolling_func, ContentX())) return;
    startTime_ += Engine::Get().deltaTime();
    // Without a positive speed the snap completes in this frame.
    float t = smooting > 0 ? startTime_ * smooting : 1;
    t = std::isnan(t) ? 1 : std::clamp(t, 0.0f, 1.0f);
    if (pageCount_ > 0) {
        float hidden = ContentWidth() - ViewWidth();
        float from = hidden > 0 ? Scroll() / hidden : 0;
        PlaceContent(t >= 1 ? targethorizontal_ : from + (targethorizontal_ - from) * t);
    } else if (RectTransform* content = contentRectTransform_.get()) {
        content->transform().localPosition.x = 0;
    }
    ScalePages();
    if (t >= 1) {
        stopMove_ = true;
        Notify(this, roll_finish_func, pageIndex_);
    }
}
