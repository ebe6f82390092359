#pragma once
// Turns a horizontal scroll view on the same object into a pager. The pages are the children of
// the scroll view's content, side by side; after a drag the view snaps to the current page or
// its neighbour in 1 / smooting seconds, and every page is scaled down with its distance from the
// view's centre. The component listens to the object's drag events through an event-entry
// component that it sets up when it wakes; the scroll view keeps doing the dragging.
//
// Lengths are in the scroll view's local units: V is the width of the scroll view's rectangle,
// W the content's width. Page k's offset is the scroll distance at which it is centred; the snap
// target is offset / (W - V) as a horizontal normalized position. Every callback runs on the main
// thread inside the drag handlers, SetPageIndex or Update; one that throws is logged and the
// component goes on. Callbacks are kept until they are replaced or the component goes away.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerEventData.h"

namespace VornEngine {
class RectTransform;
class ScrollRect;
}  // namespace VornEngine

class PageView : public VornEngine::Component {
public:
    bool unrestricted = true;
    std::function<void(int32_t)> func;              // the page index changed
    std::function<void(float)> rolling_func;        // an animation step is about to be made
    std::function<void(float)> drag_begin_func;     // a drag began
    std::function<void(float)> drag_func;           // one drag step
    std::function<void(int32_t)> roll_finish_func;  // a snap animation finished
    std::function<void(int32_t)> not_astrict_func;  // a drag ended or a page was set
    float scale_sensitivity = 10000;
    float scale_min = 0.9f;
    int32_t overPixel = 30;
    float smooting = 10;

    // Rebuilds the pages from the content's children and sets the page index (kept within the
    // pages); the snap target stays as it was.
    void Reset(int32_t index);
    // Makes panel the last child of the content (keeping its world position), rebuilds the pages,
    // retargets the current page and rescales the pages.
    void AddPanel(VornEngine::RectTransform* panel);
    // Snaps to page index; an index outside the pages is ignored.
    void SetPageIndex(int32_t index);
    void AddPageIndex() { SetPageIndex(pageIndex_ + 1); }
    void SubPageIndex() { SetPageIndex(pageIndex_ - 1); }
    int32_t GetPageIndex() const { return pageIndex_; }
    int32_t GetPageCount() const { return pageCount_; }

    void OnBeginDrag(VornEngine::PointerEventData& data);
    void OnDrag(VornEngine::PointerEventData& data);
    void OnEndDrag(VornEngine::PointerEventData& data);

    const std::vector<float>& pageOffestList() const { return pageOffestList_; }
    float targethorizontal() const { return targethorizontal_; }
    bool stopMove() const { return stopMove_; }

protected:
    void Awake() override;
    void Update() override;

private:
    float ViewWidth() const;
    float ContentWidth() const;
    float ContentX() const;
    // The content's scroll distance: the view's left edge minus the content's, in view units.
    float Scroll() const;
    void PlaceContent(float normalized);
    void BuildOffsets();
    void SetTarget(int32_t page);
    void ScalePages();

    VornEngine::Handle<VornEngine::ScrollRect> rect_;
    VornEngine::Handle<VornEngine::RectTransform> rectRectTransform_;
    VornEngine::Handle<VornEngine::RectTransform> contentRectTransform_;
    std::vector<float> pageOffestList_;
    int32_t pageIndex_ = 0;
    int32_t pageCount_ = 0;
    float targethorizontal_ = 0;
    float pageOffset_ = 0;
    bool isDrag_ = false;
    bool stopMove_ = false;
    float startTime_ = 0;
};
