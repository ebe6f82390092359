#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// A widget field as a read-write property of the view.
template <class W>
void Widget(Class<LauncherUI>& cls, const char* name, Handle<W> LauncherUI::*field) {
    cls.property(
        name, [field](LauncherUI* ui) { return (Self(ui)->*field).get(); },
        [field](LauncherUI* ui, W* widget) { Self(ui)->*field = widget; });
}

}  // namespace

void BindLauncherUI(lua_State* L) {
    Class<LauncherUI> cls(L, "LauncherUI");
    cls.base<Component>();
    Widget(cls, "tipText", &LauncherUI::tipText);
    Widget(cls, "progressText", &LauncherUI::progressText);
    Widget(cls, "proText", &LauncherUI::proText);
    Widget(cls, "speed_text", &LauncherUI::speed_text);
    Widget(cls, "progressImg", &LauncherUI::progressImg);
    Widget(cls, "dialogTitleText", &LauncherUI::dialogTitleText);
    Widget(cls, "dialogContentText", &LauncherUI::dialogContentText);
    Widget(cls, "dialogObj", &LauncherUI::dialogObj);
    Widget(cls, "cancel_btn", &LauncherUI::cancel_btn);
    Widget(cls, "ok_btn", &LauncherUI::ok_btn);
    Widget(cls, "videoPlayer", &LauncherUI::videoPlayer);
    Widget(cls, "btngo", &LauncherUI::btngo);
    Widget(cls, "btnclead", &LauncherUI::btnclead);
    cls.method("showDialog",
               [](LauncherUI* ui, std::string title, std::string content, std::function<void()> ok,
                  std::function<void()> cancel, float clickDelay) {
                   Self(ui)->showDialog(std::move(title), std::move(content), std::move(ok),
                                        std::move(cancel), clickDelay);
               })
        .method("onOKClicked", &LauncherUI::onOKClicked)
        .method("onCancelClicked", &LauncherUI::onCancelClicked)
        .method("setTip", &LauncherUI::setTip)
        // An integer `current` chooses the whole-number variant.
        .method("setProgress",
                [](RawState s) {
                    LauncherUI* ui = Self(Stack<LauncherUI*>::Get(s.L, 1));
                    float total = Stack<float>::Get(s.L, 2);
                    int type = Stack<int>::Get(s.L, 4);
                    if (lua_isinteger(s.L, 3))
                        ui->setProgress(total, Stack<int>::Get(s.L, 3), type);
                    else
                        ui->setProgress(total, Stack<float>::Get(s.L, 3), type);
                    return 0;
                })
        .method("setProgressEX", &LauncherUI::setProgressEX)
        .method("on_platform_msg", &LauncherUI::on_platform_msg)
        .property("isShowDialog", &LauncherUI::isShowDialog);
}
