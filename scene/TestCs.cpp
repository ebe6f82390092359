/*
 * Offers the constructor, Start and Update to Lua replacements through one table shared by all
 * instances. RunHook looks up the slot and reports whether a replacement exists, which decides if
 * the built-in step runs.
 */
#include "scene/TestCs.h"

#include "engine/EngineCallback.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/lua/LuaStack.h"

using VornEngine::Lua::HookTable;

namespace {

// Used as indexes into the table, so the order must match the names listed in hooks().
enum Slot : size_t { kStart, kUpdate, kConstructor };

// A replacement runs protected: its error is logged and the engine goes on.
bool RunHook(Slot slot, TestCs* self) {
    const VornEngine::Lua::LuaFunction* hook = TestCs::hooks().Find(slot);
    if (!hook) return false;
    VornEngine::Lua::LuaFunction f = *hook;
    VornEngine::EngineCallback::Run([&] { f.Call(self); });
    // True even when the replacement failed: its error does not bring the built-in step back.
    return true;
}

}  // namespace

HookTable& TestCs::hooks() {
    static HookTable table("TestCs", {{"Start"}, {"Update"}, {".ctor"}});
    return table;
}

TestCs::TestCs() {
    RunHook(kConstructor, this);
}

void TestCs::Start() {
    if (RunHook(kStart, this)) return;
    if (auto* text = sceneObject()->GetComponentInChildren<VornEngine::Text>()) text->text = "old_text";
}

void TestCs::Update() {
    RunHook(kUpdate, this);
}
