#include "ui/PageView.h"
#include "engine/RectTransform.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindPageView(lua_State* L) {
    Class<PageView>(L, "PageView")
        .base<VornEngine::Component>()
        .field("unrestricted", &PageView::unrestricted)
        .field("func", &PageView::func)
        .field("rolling_func", &PageView::rolling_func)
        .field("drag_begin_func", &PageView::drag_begin_func)
        .field("drag_func", &PageView::drag_func)
        .field("roll_finish_func", &PageView::roll_finish_func)
        .field("not_astrict_func", &PageView::not_astrict_func)
        .field("scale_sensitivity", &PageView::scale_sensitivity)
        .field("scale_min", &PageView::scale_min)
        .field("overPixel", &PageView::overPixel)
        .field("smooting", &PageView::smooting)
        .method("Reset", &PageView::Reset)
        .method("AddPanel", &PageView::AddPanel)
        .method("SetPageIndex", &PageView::SetPageIndex)
        .method("AddPageIndex", &PageView::AddPageIndex)
        .method("SubPageIndex", &PageView::SubPageIndex)
        .method("GetPageIndex", &PageView::GetPageIndex)
        .method("GetPageCount", &PageView::GetPageCount)
        .method("OnBeginDrag",
                [](PageView* p, std::shared_ptr<VornEngine::PointerEventData> d) {
                    if (d) Self(p)->OnBeginDrag(*d);
                })
        .method("OnDrag",
                [](PageView* p, std::shared_ptr<VornEngine::PointerEventData> d) {
                    if (d) Self(p)->OnDrag(*d);
                })
        .method("OnEndDrag", [](PageView* p, std::shared_ptr<VornEngine::PointerEventData> d) {
            if (d) Self(p)->OnEndDrag(*d);
        });
}
