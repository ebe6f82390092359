// The extended input field through pointer input and the soft keyboard: done and cancel, the
// done callback once per keyboard (also when the keyboard closes late in a frame), the begin
// event once per edit, and pasting under the character limit.
#include "engine/Clipboard.h"
#include "engine/Image.h"
#include "engine/SoftKeyboard.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/InputFieldEx.h"

using namespace VornEngine;

namespace {

// Closes the open keyboard with done in its Update, after the field's Update in that frame.
class LateCloser : public Component {
protected:
    void Update() override {
        if (auto keyboard = SoftKeyboard::current()) keyboard->Done();
    }
};

class InputFieldExTest : public UiLuaFixture {
protected:
    void SetUp() override {
        UiLuaFixture::SetUp();
        auto* box = Box("field", canvas, 100, 100, 300, 60);
        box->sceneObject()->AddComponent<Image>();
        field = box->sceneObject()->AddComponent<InputFieldEx>();
        field->SetText("old");
        Global("field", field);
        lua.DoString(R"(
            field:AddDoneEvent(function() rec('done:' .. field.text) end)
            field.BeginEdit:AddListener(function() rec('begin') end)
        )");
        Step(0.125f);
    }
    void Tap() {
        InputModule::PointerDown(0, {150, 120});
        InputModule::PointerUp(0, {150, 120});
    }
    InputFieldEx* field = nullptr;
};

TEST_F(InputFieldExTest, ClosingTheKeyboard) {
    struct Case {
        const char* fault;
        bool done;
        const char* text;
        const char* recorded;
    } cases[] = {
        {"done not reported once", true, "new", "begin done:new"},
        {"a cancel reported as done", false, "old", "begin"},
    };
    for (auto& c : cases) {
        SetUp();
        Tap();
        Step(0.125f);
        ASSERT_TRUE(field->IsEdit());
        auto keyboard = SoftKeyboard::current();
        ASSERT_NE(keyboard, nullptr);
        keyboard->Type("new");
        Step(0.125f);  // the field takes the typed text
        c.done ? keyboard->Done() : keyboard->Cancel();
        for (int i = 0; i < 4; ++i) Step(0.125f);
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_EQ(field->text(), c.text) << c.fault;
        EXPECT_FALSE(field->IsEdit()) << c.fault;
    }
}

TEST_F(InputFieldExTest, EveryKeyboardClosedWithDoneIsReportedOnce) {
    for (int edit = 0; edit < 2; ++edit) {
        Tap();
        Step(0.125f);
        SoftKeyboard::current()->Done();
        Step(0.125f);
        Step(0.125f);
    }
    EXPECT_EQ(Recorded(), "begin done:old begin done:old");

    // A keyboard closed after the field's Update, before the field lets it go, still counts.
    field->sceneObject()->AddComponent<LateCloser>();
    Tap();
    for (int i = 0; i < 3; ++i) Step(0.125f);
    EXPECT_EQ(Recorded(), "begin done:old");
}

TEST_F(InputFieldExTest, BeginEditFiresOncePerEdit) {
    Tap();
    Step(0.125f);
    Tap();
    Step(0.125f);
    EXPECT_EQ(Recorded(), "begin") << "a second press in the same edit began it again";
    SoftKeyboard::current()->Cancel();
    Step(0.125f);
    Tap();
    Step(0.125f);
    EXPECT_EQ(Recorded(), "begin") << "a new edit did not begin";
}

TEST_F(InputFieldExTest, AFailingDoneCallbackIsLoggedAndTheEditEnds) {
    lua.DoString("field:AddDoneEvent(function() error('broken done') end)");
    Tap();
    Step(0.125f);
    SoftKeyboard::current()->Type("typed");
    SoftKeyboard::current()->Done();
    Step(0.125f);
    Step(0.125f);
    EXPECT_EQ(CountLogged("broken done"), 1);
    EXPECT_EQ(field->text(), "typed");
    EXPECT_FALSE(field->IsEdit());
}

TEST_F(InputFieldExTest, APasteKeepsTheCharacterLimit) {
    struct Case {
        const char* fault;
        int limit;
        const char* clipboard;
        const char* text;
    } cases[] = {
        {"no limit: the paste was changed", 0, "abcdefgh", "abcdefgh"},
        {"the paste passed the limit", 5, "abcdefgh", "abcde"},
        {"the paste split a surrogate pair", 3, "ab\xF0\x9F\x98\x80", "ab"},
        {"an empty clipboard left the old text", 5, "", ""},
    };
    for (auto& c : cases) {
        field->SetCharacterLimit(c.limit);
        Clipboard::SetText(c.clipboard);
        lua.DoString("field:CopyClipboardToText()");
        EXPECT_EQ(field->text(), c.text) << c.fault;
    }
}

}  // namespace
