// Cloning a scene object: the subtree, placement, components with their state, references
// inside the subtree, components without a clone hook, the order of the copies' wake-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace VornEngine {
namespace {

// Written to by Counter's Awake alone, so it shows how often counters woke, in which order and
// with what value.
std::vector<std::string> journal;

// Has a clone hook: copies `value`; notes what it sees when it wakes.
class Counter : public Component {
public:
    int value = 0;

protected:
    void Awake() override { journal.push_back(sceneObject()->name() + ".Awake:" + std::to_string(value)); }
    // Runs on the copy, with the original as source. The base version is called first so that the
    // state it handles is copied too.
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Component::CopyFrom(source, map);
        // The cast is unchecked and relies on the source being a Counter as well.
        value = static_cast<const Counter&>(source).value;
    }
};

// No clone hook: the copy keeps its default state.
class Plain : public Component {
public:
    // A default other than 0 that the test overwrites with 99: a copy holding 7 was built afresh,
    // neither copied nor zeroed.
    int value = 7;
};

class NeedsArgument : public Component {
public:
    // The only constructor takes an argument, so a copy cannot be made from the type alone.
    explicit NeedsArgument(int v) : value(v) {}
    int value;
};

class SceneObjectCloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        journal.clear();
    }
};

TEST_F(SceneObjectCloneTest, CopiesTheSubtreeWithItsComponentsAndState) {
    auto* root = SceneObject::Create("item");
    root->transform().localPosition = {1, 2, 3};
    root->transform().localScale = {2, 2, 2};
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetSizeDelta({120, 40});
    rt->SetPivot({0, 1});
    // Set after AddComponent, so the original woke with 0. A copy that wakes with 5 must have
    // received its state before its Awake.
    root->AddComponent<Counter>()->value = 5;
    root->AddComponent<Plain>()->value = 99;
    auto* label = SceneObject::Create("label", root);
    label->AddComponent<Text>()->text = "hello";
    label->AddComponent<Image>()->raycastTarget = false;
    auto* hidden = SceneObject::Create("hidden", root);
    hidden->SetActive(false);
    auto* content = SceneObject::Create("content", root)->AddComponent<RectTransform>();
    auto* scroll = root->AddComponent<ScrollRect>();
    // One reference points into the subtree and the viewport below points out of it, because
    // cloning has to treat the two differently.
    scroll->content = content;
    scroll->elasticity = 0.3f;
    auto* outside = SceneObject::Create("outside")->AddComponent<RectTransform>();
    scroll->viewport = outside;
    // A second component of the same type, switched off and left at 0, checks that duplicates are
    // all copied in order and that the enabled state goes with them.
    auto* disabled = root->AddComponent<Counter>();
    disabled->SetEnabled(false);
    // Removes the Awake entries of the originals, leaving those of the copies for the final
    // comparison.
    journal.clear();

    auto* holder = SceneObject::Create("holder");
    SceneObject* copy = SceneObject::Clone(root, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(copy->name(), "item");
    EXPECT_EQ(copy->transform().localPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform().localScale, (Vector3{2, 2, 2}));
    // An assertion that ends the test, since the lines below follow the results of Find without
    // checking them. The three children are "label", "hidden" and "content".
    ASSERT_EQ(copy->transform().childCount(), 3);
    EXPECT_EQ(copy->transform().Find("label")->sceneObject()->GetComponent<Text>()->text, "hello");
    EXPECT_FALSE(copy->transform().Find("label")->sceneObject()->GetComponent<Image>()->raycastTarget);
    EXPECT_FALSE(copy->transform().Find("hidden")->sceneObject()->activeSelf());
    EXPECT_EQ(RectTransform::Of(copy)->sizeDelta(), (Vector2{120, 40}));
    EXPECT_EQ(RectTransform::Of(copy)->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(copy->GetComponent<Counter>()->value, 5);
    EXPECT_EQ(copy->GetComponent<Plain>()->value, 7)
        << "a component without a hook is not in its default state";
    auto counters = copy->GetComponents<Counter>();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_FALSE(counters[1]->enabled());

    auto* copiedScroll = copy->GetComponent<ScrollRect>();
    // The copy must refer to its own "content" child. If it kept the old pointer, scrolling the
    // copy would move the original's content.
    EXPECT_EQ(copiedScroll->content.get(),
              RectTransform::Of(copy->transform().Find("content")->sceneObject()))
        << "a reference into the subtree still points at the original";
    EXPECT_EQ(copiedScroll->viewport.get(), outside) << "a reference out of the subtree was changed";
    EXPECT_FLOAT_EQ(copiedScroll->elasticity, 0.3f);

    // Each copy woke once, with its state already in place.
    EXPECT_EQ(journal, (std::vector<std::string>{"item.Awake:5", "item.Awake:0"}));
    // The original is untouched.
    EXPECT_EQ(root->transform().childCount(), 3);
    EXPECT_EQ(scroll->content.get(), content);
}

TEST_F(SceneObjectCloneTest, PlacementAndEdges) {
    auto* parent = SceneObject::Create("parent");
    parent->transform().localPosition = {100, 0, 0};
    auto* original = SceneObject::Create("original");
    original->transform().localPosition = {5, 5, 0};

    // This overload takes a position in world space. Under a parent at x = 100, a world x of 0
    // becomes a local x of -100.
    SceneObject* atOrigin = SceneObject::Clone(original, parent, {0, 0, 0}, Quaternion::identity());
    EXPECT_EQ(atOrigin->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(atOrigin->transform().localPosition, (Vector3{-100, 0, 0}));

    // A copy made under its own original is not copied again.
    SceneObject::Create("child", original);
    // The new copy becomes a child of the object being copied, so the children to copy must be
    // settled before it is attached. The copy gets "child" alone, and the original ends with two:
    // "child" and the copy.
    SceneObject* inside = SceneObject::Clone(original, original);
    EXPECT_EQ(inside->parent(), original);
    EXPECT_EQ(inside->transform().childCount(), 1);
    EXPECT_EQ(original->transform().childCount(), 2);

    // At the scene's root without a parent; an inactive original gives an inactive copy.
    original->SetActive(false);
    // Made after the original was switched off, and with a null parent, so one call covers both
    // the placement at the root and the inactive state.
    SceneObject* rootCopy = SceneObject::Clone(original, nullptr);
    EXPECT_EQ(rootCopy->parent(), nullptr);
    EXPECT_FALSE(rootCopy->activeSelf());

    // A component that cannot be made again is left out with a warning.
    std::vector<std::string> warnings;
    Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Warning) warnings.push_back(m);
    });
    auto* special = SceneObject::Create("special");
    special->AddComponent<NeedsArgument>(3);
    SceneObject* specialCopy = SceneObject::Clone(special, nullptr);
    EXPECT_EQ(specialCopy->GetComponent<NeedsArgument>(), nullptr);
    // The object itself is still cloned without the component, and the loss is reported exactly
    // once.
    EXPECT_EQ(warnings.size(), 1u);

    Object::DestroyAtOnce(special);
    EXPECT_EQ(SceneObject::Clone(special, nullptr), nullptr);
}

}  // namespace
}  // namespace VornEngine
