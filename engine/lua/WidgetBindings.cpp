/*
 * Exposes the text, image, button and video player components to Lua, each with Component as its
 * base. Functions handed in by scripts are subscribed to the component's C++ events, and for the
 * player the id returned by an Add goes back into the matching Remove. The lambdas reach the
 * component through Self.
 */
#include "engine/lua/EngineBindings.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/VideoPlayer.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {

void BindWidgets(lua_State* L) {
    Class<Text>(L, "VornEngine.UI.Text").base<Component>().field("text", &Text::text);
    // fill is assigned through SetFill and not written directly, unlike the text above.
    Class<Image>(L, "VornEngine.UI.Image").base<Component>().property("fill", &Image::fill, &Image::SetFill);
    Class<Button>(L, "VornEngine.UI.Button")
        .base<Component>()
        .field("interactable", &Button::interactable)
        .method("Click", &Button::Click)
        .method("AddListener", [](Button* b, std::function<void()> fn) {
            // An empty function is dropped, since calling an empty std::function throws. No id is
            // returned to the script.
            if (fn) Self(b)->onClick.Subscribe(std::move(fn));
        });
    // The frame count is cast to int64_t so that it reaches scripts as a signed integer.
    Class<VideoPlayer>(L, "VornEngine.Video.VideoPlayer")
        .base<Component>()
        .property("frame", [](VideoPlayer* v) { return Self(v)->frame; })
        .property("frameCount", [](VideoPlayer* v) { return static_cast<int64_t>(Self(v)->frameCount); })
        .property("isPlaying", [](VideoPlayer* v) { return Self(v)->isPlaying; })
        .method("Play", &VideoPlayer::Play)
        .method("Stop", &VideoPlayer::Stop)
        // fn(player); each Add returns an id for the Remove of the same event.
        .method("AddPrepareCompleted",
                [](VideoPlayer* v, VideoPlayer::EventHandler fn) {
                    // 0 means that no function was given and nothing was subscribed.
                    return fn ? Self(v)->prepareCompleted.Subscribe(std::move(fn)) : 0;
                })
        .method("RemovePrepareCompleted", [](VideoPlayer* v, int id) { Self(v)->prepareCompleted.Unsubscribe(id); })
        .method("AddStarted",
                [](VideoPlayer* v, VideoPlayer::EventHandler fn) {
                    return fn ? Self(v)->started.Subscribe(std::move(fn)) : 0;
                })
        .method("RemoveStarted", [](VideoPlayer* v, int id) { Self(v)->started.Unsubscribe(id); })
        .method("AddLoopPointReached",
                [](VideoPlayer* v, VideoPlayer::EventHandler fn) {
                    return fn ? Self(v)->loopPointReached.Subscribe(std::move(fn)) : 0;
                })
        .method("RemoveLoopPointReached", [](VideoPlayer* v, int id) { Self(v)->loopPointReached.Unsubscribe(id); });
}

}  // namespace VornEngine::Lua
