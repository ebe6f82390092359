// The skeletal stand-in as the scripts see it: the skeleton player (validity, tracks), its track
// entries with their callbacks and event records, and the skinned mesh renderer.
#include "engine/Mesh.h"
#include "engine/SkeletonPlayer.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {

// Registers three Lua classes on the given state. Members given with field can be read and written
// by scripts, while a property with a getter alone, such as completions or valid, can only be
// read.
void BindSkeleton(lua_State* L) {
    Class<SkeletonEvent>(L, "VornEngine.SkeletonEvent")
        .field("name", &SkeletonEvent::name)
        .field("intValue", &SkeletonEvent::intValue)
        .field("floatValue", &SkeletonEvent::floatValue)
        .field("stringValue", &SkeletonEvent::stringValue)
        .field("time", &SkeletonEvent::time);

    // Each Add* takes a Lua function, called as fn(entry) or fn(entry, event).
    using Entry = SkeletonTrack;
    Class<Entry>(L, "VornEngine.SkeletonTrack")
        .property("trackIndex", [](Entry* e) { return Self(e)->trackIndex; })
        .property("animationName", [](Entry* e) { return Self(e)->animationName; })
        .field("loop", &Entry::loop)
        .property("completions", [](Entry* e) { return Self(e)->completions; })
        .method("AddStart",
                [](Entry* e, SkeletonTrackDelegate fn) {
                    // A null function subscribes nothing. The signal hands over a plain reference,
                    // so shared_from_this turns it into the owning pointer the Lua function takes;
                    // this needs the entry to be owned by a shared_ptr already. The lambda keeps
                    // its own copy of fn for as long as the subscription lives.
                    if (fn) Self(e)->Start.Subscribe([fn](Entry& entry) { fn(entry.shared_from_this()); });
                })
        .method("AddComplete",
                [](Entry* e, SkeletonTrackDelegate fn) {
                    if (fn) Self(e)->Complete.Subscribe([fn](Entry& entry) { fn(entry.shared_from_this()); });
                })
        .method("AddEvent", [](Entry* e, SkeletonTrackEventDelegate fn) {
            if (!fn) return;
            Self(e)->EventFired.Subscribe([fn](Entry& entry, const SkeletonEvent& ev) {
                // The event arrives by const reference, so the script gets a copy of its own. It
                // may keep or change that copy after the callback without touching the record
                // other subscribers read.
                fn(entry.shared_from_this(), std::make_shared<SkeletonEvent>(ev));
            });
        });

    using P = SkeletonPlayer;
    Class<P>(L, "VornEngine.SkeletonPlayer")
        .base<Component>()
        .field("skeletonDataName", &P::skeletonDataName)
        .property("valid", [](P* p) { return Self(p)->valid(); })
        .method("SetAnimation",
                [](P* p, int track, std::string name, bool loop) {
                    // The result of SetAnimation goes back to the script, which can then add
                    // listeners to the new track without a second call to GetCurrent.
                    return Self(p)->animationState().SetAnimation(track, std::move(name), loop);
                })
        .method("GetCurrent",
                [](P* p, int track) { return Self(p)->animationState().GetCurrentShared(track); });

    using S = SkinnedMeshRenderer;
    Class<S>(L, "VornEngine.SkinnedMeshRenderer")
        .base<Renderer>()
        .property(
            "sharedMesh", [](S* s) { return Self(s)->sharedMesh; },
            [](S* s, std::shared_ptr<Mesh> m) { Self(s)->sharedMesh = std::move(m); })
        .method("BakeMesh", [](S* s, Mesh* out) {
            // The mesh is dereferenced on the next line, so a null one has to be turned into an
            // error first.
            if (!out) throw std::invalid_argument("BakeMesh needs a mesh");
            Self(s)->BakeMesh(*out);
        });
}

}  // namespace VornEngine::Lua
