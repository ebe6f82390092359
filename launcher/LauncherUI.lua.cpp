#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "launcher/LauncherUI.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLauncherUI(lua_State* L) {
    Class<LauncherUI> cls(L, "LauncherUI");
    cls.base<Component>();
    cls.field("tipText", &LauncherUI::tipText);
    cls.field("progressText", &LauncherUI::progressText);
    cls.field("proText", &LauncherUI::proText);
    cls.field("speed_text", &LauncherUI::speed_text);
    cls.field("progressImg", &LauncherUI::progressImg);
    cls.field("dialogTitleText", &LauncherUI::dialogTitleText);
    cls.field("dialogContentText", &LauncherUI::dialogContentText);
    cls.field("dialogObj", &LauncherUI::dialogObj);
    cls.field("cancel_btn", &LauncherUI::cancel_btn);
    cls.field("ok_btn", &LauncherUI::ok_btn);
    cls.field("videoPlayer", &LauncherUI::videoPlayer);
    cls.field("btngo", &LauncherUI::btngo);
    cls.field("btnclead", &LauncherUI::btnclead);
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
                        ui->setProgressCount(total, Stack<int>::Get(s.L, 3), type);
                    else
                        ui->setProgress(total, Stack<float>::Get(s.L, 3), type);
                    return 0;
                })
        .method("setProgressEX", &LauncherUI::setProgressEX)
        .method("on_platform_msg", &LauncherUI::on_platform_msg)
        .property("isShowDialog", &LauncherUI::isShowDialog);
}
