// Input field (character limit in UTF-16 units, soft keyboard done and cancel), slider limits
// and value events, and the layout pass's order and once-per-frame run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/InputModule.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Slider.h"

namespace VornEngine {
namespace {

// Limits are counted in UTF-16 units while the strings hold UTF-8 bytes. A four-byte sequence
// costs two units, so after "a" a limit of 2 has room for only half of it and the result is "a"; a
// limit of 3 fits it whole. Three-byte sequences cost one unit each, so a limit of 2 keeps six
// bytes.
TEST(InputFieldLimitTest, CharacterLimitCountsUtf16UnitsAndKeepsPairsWhole) {
    struct Case {
        // Describes what went wrong if the row fails, and is printed with the failure.
        const char* fault;
        // The "b" after the escaped bytes is a separate literal because a hex escape takes in
        // every hex digit that follows, and b is one.
        std::string text;
        // Zero and negative values both mean no limit, so "abcd" comes back whole for 0 and for
        // -2.
        int limit;
        std::string expected;
    } cases[] = {
        {"plain text not cut", "abcd", 3, "abc"},
        {"no limit cut the text", "abcd", 0, "abcd"},
        {"a negative limit cut the text", "abcd", -2, "abcd"},
        {"a surrogate pair split",
         "a\xF0\x9F\x98\x80"
         "b",
         2, "a"},
        {"a whole pair lost",
         "a\xF0\x9F\x98\x80"
         "b",
         3, "a\xF0\x9F\x98\x80"},
        {"three-byte characters counted as bytes", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2,
         "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"a lone pair kept past a limit of one", "\xF0\x9F\x98\x80", 1, ""},
        {"a text at the limit changed", "abc", 3, "abc"},
    };
    for (auto& c : cases) EXPECT_EQ(InputField::Limit(c.text, c.limit), c.expected) << c.fault;
}

// The field covers (0, 0) to (200, 50) on screen, which puts the press at (10, 10) inside it. Each
// end of an edit adds the reported text to ends, so the tests can check both the text and how
// often the event was raised.
class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Screen::SetWidth(750);
        Screen::SetHeight(1334);
        auto* canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        auto* o = SceneObject::Create("field", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({200, 50});
        o->AddComponent<Image>();
        field = o->AddComponent<InputField>();
        field->SetText("old");
        field->SetCharacterLimit(5);
        field->onEndEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
    }
    // Presses and releases at one point, then runs a frame, so callers can check focus and
    // keyboard as soon as it returns.
    void Press() {
        InputModule::PointerDown(0, {10, 10});
        InputModule::PointerUp(0, {10, 10});
        Engine::Get().Step(0.1f);
    }
    // The component belongs to the scene, and the fixture never deletes it. Do not use it after a
    // test calls Engine::Reset.
    InputField* field = nullptr;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, KeyboardDoneKeepsTheTypedTextAndCancelRestoresTheOld) {
    Press();
    ASSERT_TRUE(field->isFocused());
    // This handle is kept so that later checks can tell whether the field still holds the same
    // keyboard or has opened another.
    auto keyboard = field->keyboard();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->text(), "old");
    // Type replaces the keyboard's text instead of adding to it: "old" becomes "new text", which
    // the next frame cuts to the five units "new t". The cut text is also written back to the
    // keyboard, so both sides agree.
    keyboard->Type("new text");
    Engine::Get().Step(0.1f);
    EXPECT_EQ(field->text(), "new t") << "typing ignored the limit";
    EXPECT_EQ(keyboard->text(), "new t");
    Press();  // a second press in the same edit opens nothing new
    EXPECT_EQ(field->keyboard(), keyboard);
    keyboard->Done();
    EXPECT_EQ(field->keyboard(), keyboard)
        << "the closed keyboard must stay readable until the field's LateUpdate";
    // Done alone does not finish the edit. This frame raises onEndEdit, drops the focus and
    // releases the keyboard.
    Engine::Get().Step(0.1f);
    EXPECT_EQ(ends, (std::vector<std::string>{"new t"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->keyboard(), nullptr);

    // The second edit starts from "new t". The frame between Type and Cancel lets "xyz" reach the
    // field, so Cancel has something to undo. A cancelled edit still raises onEndEdit, with the
    // restored text.
    Press();
    field->keyboard()->Type("xyz");
    Engine::Get().Step(0.1f);
    field->keyboard()->Cancel();
    Engine::Get().Step(0.1f);
    EXPECT_EQ(field->text(), "new t") << "cancel kept the typed text";
    EXPECT_EQ(ends, (std::vector<std::string>{"new t", "new t"}));
    Engine::Get().RunFrames(3, 0.1f);
    EXPECT_EQ(ends.size(), 2u) << "the end of an edit was raised again";
}

TEST_F(InputFieldTest, NoEditWhenNotInteractableAndClipboardIsInMemory) {
    field->interactable = false;
    Press();
    EXPECT_FALSE(field->isFocused());
    // A refused press must not leave a keyboard open anywhere, so the global current one is
    // checked as well as the field's focus.
    EXPECT_EQ(SoftKeyboard::current(), nullptr);
    Clipboard::SetText("copied");
    EXPECT_EQ(Clipboard::text(), "copied");
    // Clipboard text lasts only until the engine is reset, which keeps one test's copy out of the
    // next.
    Engine::Reset();
    EXPECT_EQ(Clipboard::text(), "");
}

TEST(SliderTest, ValueStaysWithinTheLimits) {
    Engine::Reset();
    auto* slider = SceneObject::Create("slider")->AddComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    // Each step starts from the value the step before left, so their order matters. With whole
    // numbers on and a maximum of 5, the normalized 0.5 gives 2.5, which rounds to 3.
    struct Step {
        const char* fault;
        std::function<void()> change;
        float value;
    } steps[] = {
        {"above the maximum", [&] { slider->SetValue(3); }, 1},
        {"below the minimum", [&] { slider->SetValue(-1); }, 0},
        {"wider range not taken",
         [&] {
             slider->SetMaxValue(10);
             slider->SetValue(7.6f);
         },
         7.6f},
        {"whole numbers not rounded", [&] { slider->SetWholeNumbers(true); }, 8},
        {"a lower maximum left the value above it", [&] { slider->SetMaxValue(5); }, 5},
        {"not a number taken", [&] { slider->SetValue(std::nanf("")); }, 5},
        {"normalized value not in the range", [&] { slider->SetNormalizedValue(0.5f); },
         3},  // 2.5 rounded up
    };
    for (auto& s : steps) {
        s.change();
        EXPECT_FLOAT_EQ(slider->value(), s.value) << s.fault;
    }
    // Seven steps give six events: the NaN is refused and leaves 5 in place without raising one.
    // Changing the range or the rounding does raise one when it moves the value, as with 7.6 to 8
    // and 8 to 5.
    EXPECT_EQ(changes, (std::vector<float>{1, 0, 7.6f, 8, 5, 3}));
    // The silent setter must really store 4. If it did not, the SetValue(4) that follows would be
    // a change and raise a seventh event.
    slider->SetValueWithoutNotify(4);
    EXPECT_EQ(changes.size(), 6u);
    slider->SetValue(4);
    EXPECT_EQ(changes.size(), 6u) << "raised without a change";
}

// Shared by all Group instances so that calls on different objects land in one ordered list. The
// layout test clears it before each part it checks.
std::vector<std::string> steps;

// Does no layout of its own; each override only records the object's name and the phase, such as
// "inner.inH".
class Group : public LayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { Note("inH"); }
    void CalculateLayoutInputVertical() override { Note("inV"); }
    void SetLayoutHorizontal() override { Note("setH"); }
    void SetLayoutVertical() override { Note("setV"); }

private:
    void Note(const char* s) { steps.push_back(sceneObject()->name() + "." + s); }
};

TEST(LayoutPassTest, DirtyGroupsRunOncePerFrameDeepestInputsFirst) {
    Engine::Reset();
    steps.clear();
    auto* outerObject = SceneObject::Create("outer");
    auto* outer = outerObject->AddComponent<Group>();
    auto* inner = SceneObject::Create("inner", outerObject)->AddComponent<Group>();
    Engine::Get().Step(0.1f);  // enabled groups start dirty
    // Inputs run from the child up, so a parent can use its children's sizes; the set calls run
    // from the parent down, so a child is placed within a size already decided. The horizontal
    // half finishes for the whole tree before the vertical half begins.
    EXPECT_EQ(steps, (std::vector<std::string>{"inner.inH", "outer.inH", "outer.setH", "inner.setH",
                                               "inner.inV", "outer.inV", "outer.setV", "inner.setV"}));
    steps.clear();
    Engine::Get().Step(0.1f);
    EXPECT_TRUE(steps.empty()) << "a clean group was laid out";
    inner->SetDirty();
    inner->SetDirty();
    Engine::Get().Step(0.1f);
    // Four calls are one full pass over inner alone. Two passes, or outer being laid out along
    // with it, would give eight.
    EXPECT_EQ(steps.size(), 4u) << "two marks gave two layouts";
    steps.clear();
    outer->SetEnabled(false);
    // Marks the rect transform directly instead of calling the group's SetDirty. The pass must
    // still find inner's group from it and leave out the disabled parent.
    LayoutPass::MarkLayoutForRebuild(RectTransform::Ensure(inner->sceneObject()));
    Engine::Get().Step(0.1f);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner.inH", "inner.setH", "inner.inV", "inner.setV"}))
        << "a disabled group was laid out";
}

}  // namespace
}  // namespace VornEngine
