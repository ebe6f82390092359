// Handle fields and the component factory: members that are handles of engine objects, and
// components added and found by the full name of their bound class.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/ComponentFactory.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "tests/testkit/LuaFixture.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

// Checks that scripts can read and write handle members and can add, find and destroy components
// by class name. SetUp resets the engine, registers the engine bindings and then binds three
// component types: Target and Other differ only in type, and Holder carries the handles. Each test
// puts an engine object in a Lua global, drives it through Run and compares the outcome with the
// C++ side. Run gives back text, either the script's result or its error, so refusals are checked
// by searching that text.
struct Target : Component {};
struct Other : Component {};
struct Holder : Component {
    Handle<SceneObject> object;
    Handle<Target> target;
    // Static, so it outlives the fixture and needs clearing between tests.
    static inline Handle<SceneObject> shared;
};

class LuaComponentFactoryTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        RegisterEngineBindings(lua);
        Class<Target>(lua, "Test.Target").base<Component>();
        Class<Other>(lua, "Test.Other").base<Component>();
        // The string given here is also the key that AddComponent and GetComponent look up, prefix
        // included.
        Class<Holder>(lua, "Test.Holder")
            .base<Component>()
            .field("object", &Holder::object)
            .field("target", &Holder::target)
            .staticField("shared", &Holder::shared);
    }
    // Without this, a handle set by one test would still be in shared when the next one starts.
    void TearDown() override { Holder::shared = nullptr; }
};

TEST_F(LuaComponentFactoryTest, HandleFieldsReadTheObjectOrNilAndTakeWrites) {
    SceneObject* go = SceneObject::Create("holder");
    Holder* holder = go->AddComponent<Holder>();
    Push(lua, holder);
    lua_setglobal(lua, "h");
    EXPECT_EQ(Run("return h.object"), "nil");
    EXPECT_EQ(Run("h.object = host.VornEngine.SceneObject.New('kept') return h.object.name"), "kept");
    EXPECT_EQ(holder->object.get()->name(), "kept");
    // rawequal bypasses any __eq metamethod, so "true" means that the field and the lookup yield
    // the very same Lua value, not two wrappers that compare equal.
    EXPECT_EQ(Run("h.target = h.sceneObject:AddComponent('Test.Target') return rawequal(h.target, "
                  "h.sceneObject:GetComponent('Test.Target'))"),
              "true");
    EXPECT_EQ(holder->target.get(), go->GetComponent<Target>());
    EXPECT_EQ(Run("host.Test.Holder.shared = h.object return host.Test.Holder.shared.name"), "kept");
    const struct {
        const char* code;
        const char* expected;
    } refused[] = {
        {"h.target = h.sceneObject:AddComponent('Test.Other')", "!Test.Target expected, got Test.Other"},
        {"h.object = 'kept'", "!VornEngine.SceneObject expected, got string"},
    };
    // The + 1 skips the "!" that marks an expected error.
    for (auto& c : refused) EXPECT_NE(Run(c.code).find(c.expected + 1), std::string::npos) << c.code;
    // In the first refused case AddComponent succeeds and only the assignment fails, so go now has
    // an Other while target still refers to the Target.
    EXPECT_EQ(holder->target.get(), go->GetComponent<Target>()) << "a refused write changed the field";

    // A destroyed object reads as nil at once; nil clears the field.
    Object::Destroy(holder->object.get());
    Engine::Get().Step(0.016f);
    // object and shared refer to the same scene object, so one Destroy empties both. tostring is
    // needed because joining a nil with .. is an error in Lua.
    EXPECT_EQ(Run("return tostring(h.object) .. ' ' .. tostring(host.Test.Holder.shared)"), "nil nil");
    // The Target is still alive here, so this nil comes from the write and not from a destroyed
    // object.
    EXPECT_EQ(Run("h.target = nil return h.target"), "nil");
    EXPECT_FALSE(holder->target);
}

TEST_F(LuaComponentFactoryTest, ComponentsByTheFullNameOfTheirBoundClass) {
    SceneObject* go = SceneObject::Create("g");
    Push(lua, go);
    lua_setglobal(lua, "g");
    // The rows share g and depend on their order: the first expects nil because no Target exists
    // yet, and the base lookup needs the Target added by the second. The match pattern keeps the
    // text before the first colon, which is the class name.
    const struct {
        const char* code;
        const char* expected;  // the result, or "!" and a part of the error
    } cases[] = {
        {"return g:GetComponent('Test.Target')", "nil"},
        {"local a = g:AddComponent('Test.Target') return rawequal(a, g:GetComponent('Test.Target'))", "true"},
        {"return (tostring(g:AddComponent('Test.Other')):match('^[^:]+'))", "Test.Other"},
        // Found by a base's bound name too.
        {"return rawequal(g:GetComponent('VornEngine.Component'), g:GetComponent('Test.Target'))", "true"},
        {"return g:AddComponent('Target')", "!no component class named 'Target'"},
        {"return g:AddComponent('VornEngine.Component')", "!no component class named"},
        {"return g:AddComponent()", "!string expected"},
        {"return g:GetComponent('Test.Unknown')", "nil"},
    };
    for (auto& c : cases) {
        std::string got = Run(c.code);
        // Errors are matched by fragment, plain results in full.
        if (c.expected[0] == '!')
            EXPECT_NE(got.find(c.expected + 1), std::string::npos) << c.code << " gave " << got;
        else
            EXPECT_EQ(got, c.expected) << c.code;
    }
    // Each type was added once above, so lookups and refused names must not have created another.
    EXPECT_EQ(go->GetComponents<Target>().size(), 1u);
    EXPECT_EQ(go->GetComponents<Other>().size(), 1u);

    // The host side of the factory.
    EXPECT_TRUE(ComponentFactory::Has("Test.Target"));
    Component* existing = go->GetComponent<Target>();
    // GetOrAdd returns the component already there, while Add creates another of the same type,
    // leaving go with two Targets.
    EXPECT_EQ(ComponentFactory::GetOrAdd(go, "Test.Target"), existing);
    EXPECT_NE(ComponentFactory::Add(go, "Test.Target"), existing);
    // Adding an unknown name throws, whereas looking one up from Lua just gave nil. A null scene
    // object is refused even for a lookup.
    EXPECT_THROW(ComponentFactory::Add(go, "Test.Nothing"), std::invalid_argument);
    EXPECT_THROW(ComponentFactory::Get(nullptr, "Test.Target"), std::invalid_argument);

    // A component destroyed from Lua is gone by the end of the frame.
    EXPECT_EQ(Run("host.VornEngine.Object.Destroy(g:GetComponent('Test.Other')) return 1"), "1");
    // Destruction completes during the step, so both sides are checked only after it: Lua must
    // find nil and C++ an empty list.
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Run("return g:GetComponent('Test.Other')"), "nil");
    EXPECT_TRUE(go->GetComponents<Other>().empty());
}

}  // namespace
