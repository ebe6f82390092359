#include "launcher/Logo.h"
#include "launcher/LauncherBindings.h"

#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaJson.h"
#include "engine/lua/LuaLiveMap.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

void BindLogo(lua_State* L) {
    Class<Logo>(L, "Logo")
        .base<Component>()
        .field("sp_icon", &Logo::sp_icon)
        .field("sp_font", &Logo::sp_font)
        .field("bg", &Logo::bg)
        .staticProperty(
            "localParam",
            [](RawState s) {
                PushLiveJson(s.L, &Logo::localParam);
                return 1;
            },
            [](RawState s) {
                Logo::localParam = ToJsonValue(s.L, 1);
                return 0;
            })
        .method("Start_Play",
                [](Logo* logo, std::string str) {
                    Self(logo)->StartRoutine(Self(logo)->Start_Play(std::move(str)));
                })
        .function("LoadImage",
                  [](Component* host, Image* image, std::string url, int flag) {
                      Self(host)->StartRoutine(Logo::LoadImage(image, std::move(url), flag));
                  })
        .method("ani_event", &Logo::ani_event);
}
