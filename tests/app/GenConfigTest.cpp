// The binding configuration's three lists held against the surface the player builds: every
// listed type is bound with its main members, a Lua function stands in for every listed callback
// kind and is called with the listed arguments, and no left-out member is reachable.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/PlayableDirector.h"
#include "engine/PointerEventData.h"
#include "engine/SceneObject.h"
#include "engine/SkeletonPlayer.h"
#include "engine/VideoPlayer.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaSurface.h"
#include "host/GenConfig.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/WholeSurface.h"
#include "ui/ReuseItem.h"

namespace {

using Qel::GenConfig;
using VornEngine::Lua::BoundKind;
using VornEngine::Lua::LuaFunction;
using VornEngine::Lua::LuaState;

// The whole surface, in the player's order.
class GenConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornTest::BindWholeSurface(lua);
    }
    void TearDown() override { VornEngine::Engine::Reset(); }

    // A Lua function that keeps its arguments, as tostring shows them joined by ",", in the
    // global "got"; it returns `result` (Lua code).
    LuaFunction Recorder(const std::string& result = "nil") {
        lua.DoString(
            "got = nil\n"
            "__f = function(...) local t = {} for i = 1, select('#', ...) do local v = select(i, ...) "
            "t[i] = type(v) == 'userdata' and tostring(v):match('^[^:]*') or type(v) == 'table' and 'table#' .. #v or tostring(v) end "
            "got = table.concat(t, ',') return " +
            result + " end");
        lua_getglobal(lua, "__f");
        LuaFunction f = VornEngine::Lua::Stack<LuaFunction>::Get(lua, -1);
        lua_pop(lua, 1);
        return f;
    }
    std::string Got() { return VornTest::LuaEval(lua, "return got"); }

    LuaState lua;
};

TEST_F(GenConfigTest, TheListsAreReadableFromLua) {
    EXPECT_EQ(VornTest::LuaEval(lua, "return #host.Qel.GenConfig.LuaCallHost"), "73");
    EXPECT_EQ(VornTest::LuaEval(lua, "return #host.Qel.GenConfig.HostCallLua"), "38");
    EXPECT_EQ(VornTest::LuaEval(lua, "return #host.Qel.GenConfig.BlackList"), "35");
    // The binding records are the last two types.
    EXPECT_EQ(VornTest::LuaEval(lua, "local l = host.Qel.GenConfig.LuaCallHost return l[72] .. ' ' .. l[73]"),
              "ZVFwk.Core.GameObjectBind ZVFwk.Core.GameObjectSeek");
    EXPECT_EQ(VornTest::LuaEval(lua, "local e = host.Qel.GenConfig.BlackList[3] return table.concat(e, ' ')"),
              "VornEngine.WebRequest GetAudioClip bool");
    // A script's edit of its copy leaves the host's list as it was.
    EXPECT_EQ(VornTest::LuaEval(lua, "host.Qel.GenConfig.LuaCallHost[1] = 'x' "
                                     "return host.Qel.GenConfig.LuaCallHost[1]"),
              "Vorn.Object");
    std::set<std::string> unique(GenConfig::LuaCallHost.begin(), GenConfig::LuaCallHost.end());
    EXPECT_EQ(unique.size(), GenConfig::LuaCallHost.size());
}

// Each listed type with the members a script relies on (for an enumeration, its values).
const std::map<std::string, std::vector<const char*>>& MainMembers() {
    static const std::map<std::string, std::vector<const char*>> members = {
        {"Vorn.Object", {"Equals", "ReferenceEquals", "ToString"}},
        {"Vorn.Uri", {"New", "TryCreate", "scheme", "host", "port", "path", "query", "absoluteUri"}},
        {"Vorn.IntList", {"New", "Add", "Get", "Set", "Count", "RemoveAt", "Contains", "Clear"}},
        {"Vorn.StringCallback", {"New", "Invoke"}},
        {"Vorn.DateTime", {"Now", "UtcNow", "New", "year", "month", "day", "hour", "AddSeconds", "ToString", "__lt"}},
        {"VornEngine.HttpRequestState", {"Initial", "Queued", "Processing", "Finished", "Error", "Aborted"}},
        {"VornEngine.HttpRequest", {"Create", "url", "method", "state", "isDone", "SetHeader", "Send", "Abort"}},
        {"VornEngine.HttpMethod", {"Get", "Post"}},
        {"VornEngine.Object", {"Destroy", "IsDestroyed", "instanceId"}},
        {"VornEngine.Vector2", {"New", "x", "y", "magnitude", "__add", "__mul"}},
        {"VornEngine.Vector3", {"New", "x", "y", "z", "magnitude", "normalized", "__add", "__sub", "__mul"}},
        {"VornEngine.Vector4", {"New", "x", "y", "z", "w", "__add"}},
        {"VornEngine.Quaternion", {"x", "y", "z", "w", "__mul"}},
        {"VornEngine.Color", {"New", "r", "g", "b", "a"}},
        {"VornEngine.Ray", {"origin", "direction"}},
        {"VornEngine.Bounds", {"center", "extents"}},
        {"VornEngine.Ray2D", {"origin", "direction"}},
        {"VornEngine.Time", {"deltaTime", "time", "frameCount"}},
        {"VornEngine.SceneObject", {"Find", "name", "transform", "GetComponent", "AddComponent"}},
        {"VornEngine.Component", {"sceneObject", "transform", "enabled"}},
        {"VornEngine.Behaviour", {"enabled", "isActiveAndEnabled"}},
        {"VornEngine.Transform", {"parent", "childCount", "GetChild"}},
        {"VornEngine.TextAsset", {"text"}},
        {"VornEngine.ScriptBehaviour", {"enabled", "isActiveAndEnabled"}},
        {"VornEngine.Resources", {"Load"}},
        {"VornEngine.Keyframe", {"New", "time", "value", "inTangent", "outTangent"}},
        {"VornEngine.AnimationCurve", {"New", "Evaluate", "AddKey", "keys"}},
        {"VornEngine.AnimationClip", {"New", "name", "length"}},
        {"VornEngine.ParticleSystem", {"main", "isPlaying", "Play", "Stop", "particleCount"}},
        {"VornEngine.ParticleSystem.MainModule", {"startColor", "duration", "loop"}},
        {"VornEngine.SkinnedMeshRenderer", {"sharedMesh", "material", "sortingOrder"}},
        {"VornEngine.Renderer", {"material", "sharedMaterial", "sortingLayerName", "sortingOrder", "SetPropertyBlock"}},
        {"VornEngine.WebRequest", {"Get", "SendWebRequest", "isDone", "text", "error"}},
        {"VornEngine.EventSystems.BaseEventData", {"selectedObject"}},
        {"VornEngine.EventSystems.AbstractEventData", {"used", "Use"}},
        {"VornEngine.AudioSource", {"clip", "volume", "loop", "isPlaying", "time", "Play", "Pause", "Stop"}},
        {"VornEngine.AudioListener", {"volume", "pause"}},
        {"VornEngine.AudioClip", {"Create", "length"}},
        {"VornEngine.Camera", {"main", "orthographicSize", "backgroundColor", "depth", "allowHDR"}},
        {"VornEngine.UI.Toggle", {"isOn", "group", "AddValueChangedListener"}},
        {"VornEngine.UI.ToggleGroup", {"allowSwitchOff", "AnyTogglesOn", "SetAllTogglesOff"}},
        {"VornEngine.AssetBundleRequest", {"assetBundle", "isDone", "progress"}},
        {"VornEngine.AssetRequest", {"asset", "isDone", "progress"}},
        {"VornEngine.AsyncOperation", {"isDone", "progress", "AddCompletedListener"}},
        {"VornEngine.LineRenderer", {"startWidth", "endWidth", "startColor", "positionCount", "SetPosition"}},
        {"VornEngine.ParticleRenderer", {"material", "sortingOrder"}},
        {"VornEngine.LayerMask", {"NameToLayer", "LayerToName", "GetMask"}},
        {"VornEngine.Collider2D", {"isTrigger", "offset", "bounds", "OverlapPoint"}},
        {"VornEngine.BoxCollider2D", {"size", "isTrigger"}},
        {"VornEngine.CircleCollider2D", {"radius", "isTrigger"}},
        {"VornEngine.PolygonCollider2D", {"points", "isTrigger"}},
        {"VornEngine.EdgeCollider2D", {"points", "isTrigger"}},
        {"VornEngine.Tilemaps.Tilemap", {"SetTile", "GetTile", "HasTile"}},
        {"VornEngine.GridLayout", {"cellSize", "CellToWorld", "WorldToCell"}},
        {"VornEngine.SpriteRenderer", {"sprite", "color", "flipX", "flipY", "sortingOrder"}},
        {"VornEngine.Playables.PlayableDirector", {"Play", "Pause", "Stop", "time", "duration", "AddStoppedListener"}},
        {"VornEngine.Rendering.SortingGroup", {"sortingLayerName", "sortingOrder"}},
        {"VornEngine.RectOffset", {"New", "left", "right", "top", "bottom", "horizontal", "vertical"}},
        {"VornEngine.Physics2D", {"OverlapPoint", "OverlapCircle", "OverlapBox", "Raycast"}},
        {"VornEngine.Rigidbody2D", {"bodyType", "velocity"}},
        {"VornEngine.Collision2D", {"collider", "otherCollider", "contacts", "relativeVelocity"}},
        {"VornEngine.PlatformEffector2D", {"useOneWay", "surfaceArc"}},
        {"VornEngine.Log", {"Info", "Warning", "Error"}},
        {"VornEngine.UI.RectTransform", {"GetAnchorMin", "SetAnchorMin", "GetAnchorMax"}},
        {"VornEngine.UI.Image", {"fill"}},
        {"VornEngine.UI.Canvas", {"sortOrder", "scaleFactor", "pixelPerfect"}},
        {"VornEngine.AssetBundle", {"LoadFromFileAsync", "LoadAssetAsync", "name", "Contains"}},
        {"VornEngine.Preferences", {"GetString", "SetString", "HasKey", "Save"}},
        {"VornEngine.BundleManifest", {"GetAllAssetBundles", "GetAllDependencies"}},
        {"VornEngine.Video.VideoPlayer", {"frame", "frameCount", "isPlaying", "Play", "Stop", "AddLoopPointReached"}},
        {"VornEngine.UI.HorizontalLayoutGroup", {"padding", "spacing", "childAlignment"}},
        {"ZVFwk.Core.GameObjectBind", {"gameObject", "name", "compentName"}},
        {"ZVFwk.Core.GameObjectSeek", {"gameObjectBinds"}},
    };
    return members;
}

TEST_F(GenConfigTest, EveryTypeScriptsCallIsBoundWithItsMainMembers) {
    const auto& members = MainMembers();
    for (const std::string& name : GenConfig::LuaCallHost) {
        SCOPED_TRACE(name);
        EXPECT_NE(VornEngine::Lua::KindOf(lua, name), BoundKind::None) << "not bound";
        auto it = members.find(name);
        if (it == members.end()) {
            ADD_FAILURE() << "no main members listed in this test";
            continue;
        }
        for (const char* member : it->second) EXPECT_TRUE(VornEngine::Lua::HasMember(lua, name, member)) << member;
    }
    for (const auto& [name, list] : members)
        EXPECT_NE(std::find(GenConfig::LuaCallHost.begin(), GenConfig::LuaCallHost.end(), name),
                  GenConfig::LuaCallHost.end())
            << name << " is listed here but not in the configuration";
}

TEST_F(GenConfigTest, NoLeftOutMemberIsReachable) {
    for (const auto& entry : GenConfig::BlackList) {
        ASSERT_GE(entry.size(), 2u);
        EXPECT_FALSE(VornEngine::Lua::HasMember(lua, entry[0], entry[1])) << entry[0] << "." << entry[1];
        // Nor through Lua's own lookup, on the class table.
        std::string code = "local t = host for part in ('" + entry[0] +
                           "'):gmatch('[^.]+') do t = t and rawget(t, part) end "
                           "return t and t['" + entry[1] + "'] ~= nil";
        EXPECT_EQ(VornTest::LuaRun(lua, "return (function() " + code + " end)() == true"), "false")
            << entry[0] << "." << entry[1];
    }
}

// The Lua function as the host's callback of that signature, called with `args`; the result
// as text ("" for none).
template <class R, class... A>
std::string CallAs(lua_State* L, const LuaFunction& f, A... args) {
    VornEngine::Lua::Push(L, f);
    auto fn = VornEngine::Lua::Stack<std::function<R(A...)>>::Get(L, -1);
    lua_pop(L, 1);
    if constexpr (std::is_void_v<R>) {
        fn(args...);
        return "";
    } else {
        R r = fn(args...);
        if constexpr (std::is_same_v<R, bool>)
            return r ? "true" : "false";
        else
            return std::to_string(r);
    }
}

TEST_F(GenConfigTest, ALuaFunctionStandsInForEveryCallbackKind) {
    using namespace VornEngine;
    SceneObject* probe = SceneObject::Create("probe");
    auto pointer = std::make_shared<PointerEventData>();
    auto item = std::make_shared<ReuseItem>();
    auto op = std::make_shared<AsyncOperation>();
    struct Row {
        const char* kind;
        std::function<std::string()> call;  // hands the recorder to the host and has it called
        const char* got;                    // what the recorder received
        const char* result;                 // what it gave back, "" for nothing
    };
    const Row rows[] = {
        {"Vorn.Action", [&] { return CallAs<void>(lua, Recorder()); }, "", ""},
        {"Vorn.Func<double,double,double>",
         [&] { return CallAs<double, double, double>(lua, Recorder("select(1, ...) * select(2, ...)"), 1.5, 4.0); },
         "1.5,4.0", "6.000000"},
        {"Vorn.Predicate<VornEngine.EventSystems.PointerEventData>",
         [&] { return CallAs<bool, std::shared_ptr<PointerEventData>>(lua, Recorder("true"), pointer); },
         "VornEngine.EventSystems.PointerEventData", "true"},
        {"Vorn.Action<int>", [&] { return CallAs<void, int>(lua, Recorder(), 7); }, "7", ""},
        {"Vorn.Action<bool>", [&] { return CallAs<void, bool>(lua, Recorder(), true); }, "true", ""},
        {"Vorn.Action<float>", [&] { return CallAs<void, float>(lua, Recorder(), 0.5f); }, "0.5", ""},
        {"Vorn.Action<double>", [&] { return CallAs<void, double>(lua, Recorder(), 2.25); }, "2.25", ""},
        {"Vorn.Action<string>", [&] { return CallAs<void, std::string>(lua, Recorder(), std::string("s")); }, "s",
         ""},
        {"Vorn.Action<int,int>", [&] { return CallAs<void, int, int>(lua, Recorder(), 1, 2); }, "1,2", ""},
        {"Vorn.Action<int,string>",
         [&] { return CallAs<void, int, std::string>(lua, Recorder(), 1, std::string("a")); }, "1,a", ""},
        {"Vorn.Action<bool,string>",
         [&] { return CallAs<void, bool, std::string>(lua, Recorder(), false, std::string("b")); }, "false,b", ""},
        {"Vorn.Action<string,string>",
         [&] { return CallAs<void, std::string, std::string>(lua, Recorder(), std::string("a"), std::string("b")); },
         "a,b", ""},
        {"Vorn.Action<int,int,string>",
         [&] { return CallAs<void, int, int, std::string>(lua, Recorder(), 1, 2, std::string("c")); }, "1,2,c", ""},
        {"Vorn.Action<string,string,int>",
         [&] {
             return CallAs<void, std::string, std::string, int>(lua, Recorder(), std::string("a"), std::string("b"), 3);
         },
         "a,b,3", ""},
        {"Vorn.Action<VornEngine.Vector3,VornEngine.Vector3>",
         [&] { return CallAs<void, Vector3, Vector3>(lua, Recorder(), Vector3{1, 2, 3}, Vector3{4, 5, 6}); },
         "(1, 2, 3),(4, 5, 6)", ""},
        {"Vorn.Action<string,VornEngine.Object[]>",
         [&] {
             return CallAs<void, std::string, std::vector<Object*>>(lua, Recorder("nil"), std::string("list"),
                                                                     std::vector<Object*>{probe, probe});
         },
         "list,table#2", ""},
        {"Vorn.Action<VornEngine.Object>", [&] { return CallAs<void, Object*>(lua, Recorder(), probe); },
         "VornEngine.SceneObject", ""},
        {"Vorn.Action<VornEngine.SceneObject>", [&] { return CallAs<void, SceneObject*>(lua, Recorder(), probe); },
         "VornEngine.SceneObject", ""},
        {"Vorn.Action<VornEngine.AsyncOperation>",
         [&] { return CallAs<void, AsyncOperationPtr>(lua, Recorder(), op); }, "VornEngine.AsyncOperation", ""},
        {"Vorn.Action<VornEngine.EventSystems.PointerEventData>",
         [&] { return CallAs<void, std::shared_ptr<PointerEventData>>(lua, Recorder(), pointer); },
         "VornEngine.EventSystems.PointerEventData", ""},
        {"Vorn.Action<VornEngine.EventSystems.PointerEventData,string>",
         [&] {
             return CallAs<void, std::shared_ptr<PointerEventData>, std::string>(lua, Recorder(), pointer,
                                                                                 std::string("p"));
         },
         "VornEngine.EventSystems.PointerEventData,p", ""},
        {"Vorn.Action<VornEngine.Playables.PlayableDirector>",
         [&] {
             auto* director = probe->AddComponent<Playables::PlayableDirector>();
             return CallAs<void, Playables::PlayableDirector*>(lua, Recorder(), director);
         },
         "VornEngine.Playables.PlayableDirector", ""},
        {"Vorn.Action<ReuseItem>", [&] { return CallAs<void, std::shared_ptr<ReuseItem>>(lua, Recorder(), item); },
         "ReuseItem", ""},
        // The engine's UI events take them through their AddListener.
        {"VornEngine.Events.EventCallback",
         [&] {
             auto* button = probe->AddComponent<Button>();
             Event<>::Fn fn = [f = Recorder()] { f.Call(); };
             button->onClick.Subscribe(fn);
             button->Click();
             return std::string();
         },
         "", ""},
        {"VornEngine.Events.EventCallback<bool>", [&] { return CallAs<void, bool>(lua, Recorder(), true); }, "true",
         ""},
        {"VornEngine.Events.EventCallback<float>", [&] { return CallAs<void, float>(lua, Recorder(), 0.25f); },
         "0.25", ""},
        {"VornEngine.Events.EventCallback<int>", [&] { return CallAs<void, int>(lua, Recorder(), 3); }, "3", ""},
        {"VornEngine.Events.EventCallback<string>",
         [&] { return CallAs<void, std::string>(lua, Recorder(), std::string("t")); }, "t", ""},
        {"VornEngine.Events.EventCallback<VornEngine.Vector2>",
         [&] { return CallAs<void, Vector2>(lua, Recorder(), Vector2{1, 2}); }, "(1, 2)", ""},
        {"VornEngine.Events.EventCallback<VornEngine.EventSystems.BaseEventData>",
         [&] { return CallAs<void, std::shared_ptr<PointerEventData>>(lua, Recorder(), pointer); },
         "VornEngine.EventSystems.PointerEventData", ""},
        // The request's handler, as a script sets it: a refused address ends it with no response.
        {"VornEngine.HttpRequest.FinishedHandler",
         [&] {
             Recorder();
             lua.DoString(
                 "__req = host.VornEngine.HttpRequest.Create(host.VornEngine.HttpMethod.Get, "
                 "'http://127.0.0.1:1/', __f) __req:Send()");
             Engine::Get().RunUntil([&] { return VornTest::LuaEval(lua, "return __req.isDone") == "true"; }, 600);
             Engine::Get().Step(1.0f / 60);
             return std::string();
         },
         "VornEngine.HttpRequest,nil", ""},
        // The skeleton's track entries take them through AddComplete and AddEvent.
        {"VornEngine.SkeletonTrackDelegate",
         [&] {
             auto* player = probe->AddComponent<SkeletonPlayer>();
             Recorder();
             lua.DoString("host.VornEngine.SceneObject.Find('probe'):GetComponent('VornEngine.SkeletonPlayer')"
                          ":SetAnimation(0, 'run', false):AddComplete(__f)");
             player->animationState().CompleteTrack(0);
             return std::string();
         },
         "VornEngine.SkeletonTrack", ""},
        {"VornEngine.SkeletonTrackEventDelegate",
         [&] {
             auto* player = probe->GetComponent<SkeletonPlayer>();
             Recorder();
             lua.DoString("host.VornEngine.SceneObject.Find('probe'):GetComponent('VornEngine.SkeletonPlayer')"
                          ":GetCurrent(0):AddEvent(__f)");
             SkeletonEvent e;
             e.name = "hit";
             player->animationState().FireEvent(0, e);
             return std::string();
         },
         "VornEngine.SkeletonTrack,VornEngine.SkeletonEvent", ""},
        {"VornEngine.Video.VideoPlayer.EventHandler",
         [&] {
             lua.DoString("__vp = host.VornEngine.SceneObject.Find('probe'):AddComponent('VornEngine.Video.VideoPlayer')");
             Recorder();
             lua.DoString("__vp:AddStarted(__f)");
             auto* player = probe->GetComponent<VideoPlayer>();
             player->Prepare(10, 30);
             player->Play();
             return std::string();
         },
         "VornEngine.Video.VideoPlayer", ""},
    };
    std::set<std::string> probed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        probed.insert(row.kind);
        EXPECT_EQ(row.call(), row.result);
        EXPECT_EQ(Got(), row.got);
    }
    // The colliders are listed among the callbacks but are classes.
    for (const char* collider : {"VornEngine.BoxCollider2D", "VornEngine.CircleCollider2D",
                                 "VornEngine.PolygonCollider2D", "VornEngine.EdgeCollider2D"}) {
        probed.insert(collider);
        EXPECT_EQ(VornEngine::Lua::KindOf(lua, collider), BoundKind::Class) << collider;
    }
    for (const std::string& kind : GenConfig::HostCallLua) EXPECT_TRUE(probed.count(kind)) << kind << " not probed";
    EXPECT_EQ(probed.size(), GenConfig::HostCallLua.size());
}

}  // namespace
