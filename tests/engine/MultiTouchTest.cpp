// The multi-touch switch: while it is off the input module takes only the first touch, and a
// touch it ignored at its press stays ignored until its release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputModule.h"
#include "engine/Log.h"
#include "engine/PointerHandlers.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "tests/testkit/Journal.h"

namespace VornEngine {
namespace {

// Feeds scripted touches to the input module and compares the handler calls they cause with an
// expected sequence. Two squares, L and R, each carry a recorder that appends to this shared
// journal, so the order of calls across both objects is kept. Each row of the test replays its
// inputs one at a time, steps the engine after each, and then compares the joined journal. The
// journal and the input module must be cleared before a row, since both outlive it.
std::vector<std::string> journal;

class TouchRecorder : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler {
public:
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }

private:
    // An entry is the object's name, the event and the pointer id, such as "R.down1", so a call
    // that reached the wrong object or came from the wrong finger shows up in the comparison.
    void Note(const char* what, const PointerEventData& d) {
        journal.push_back(sceneObject()->name() + "." + what + std::to_string(d.pointerId));
    }
};

class MultiTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        InputModule::Reset();
        Log::SetEcho(false);
        journal.clear();
        Screen::SetWidth(750);
        Screen::SetHeight(1334);
        auto* canvas = SceneObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        Element(canvas, "L", 0);
        Element(canvas, "R", 200);
    }
    void TearDown() override {
        InputModule::Reset();
        Engine::Reset();
    }
    // With anchors and pivot at zero, the anchored position is the square's lower left corner. L
    // therefore covers x 0 to 100 and R covers 200 to 300, both from y 0 to 100, with a gap
    // between them.
    static void Element(SceneObject* parent, const char* name, float x) {
        auto* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({100, 100});
        rt->SetAnchoredPosition({x, 0});
        o->AddComponent<Image>();
        o->AddComponent<TouchRecorder>();
    }
};

// One input: 'd' press, 'm' move, 'u' release of pointer `id` over L or R; '+' and '-' turn
// multi-touch on and off. Each runs in a frame of its own.
struct Input {
    char kind;
    int32_t id;
    // For '+' and '-' this is 0 and has no effect, as is the case for id.
    char over;
};

TEST_F(MultiTouchTest, OnlyTheFirstTouchCountsWhileOff) {
    struct Case {
        // Names the mistake that a failing row would reveal, not the behaviour that is expected;
        // it is printed as the failure message.
        const char* fault;
        std::vector<Input> inputs;
        const char* journal;
    } cases[] = {
        {"multi-touch on loses the second touch",
         {{'+', 0, 0}, {'d', 0, 'L'}, {'d', 1, 'R'}, {'u', 1, 'R'}, {'u', 0, 'L'}},
         "L.down0 R.down1 R.up1 R.click1 L.up0 L.click0"},
        {"off: a second touch while the first is held is taken",
         {{'-', 0, 0}, {'d', 0, 'L'}, {'d', 1, 'R'}, {'u', 1, 'R'}, {'u', 0, 'L'}},
         "L.down0 L.up0 L.click0"},
        {"off: the ignored touch's release is taken once the first has lifted",
         {{'-', 0, 0}, {'d', 0, 'L'}, {'d', 1, 'R'}, {'u', 0, 'L'}, {'m', 1, 'L'}, {'u', 1, 'L'}},
         "L.down0 L.up0 L.click0"},
        {"off: a touch after the first has lifted is ignored",
         {{'-', 0, 0}, {'d', 0, 'L'}, {'u', 0, 'L'}, {'d', 1, 'R'}, {'u', 1, 'R'}},
         "L.down0 L.up0 L.click0 R.down1 R.up1 R.click1"},
        {"turning multi-touch on revives an ignored gesture",
         {{'-', 0, 0},
          {'d', 0, 'L'},
          {'d', 1, 'R'},
          {'+', 0, 0},
          {'u', 1, 'R'},
          {'u', 0, 'L'},
          {'d', 1, 'R'},
          {'u', 1, 'R'}},
         "L.down0 L.up0 L.click0 R.down1 R.up1 R.click1"},
    };
    for (const auto& c : cases) {
        // The scene stays the same from row to row, and so could the multi-touch switch, which is
        // why each row begins with '+' or '-'.
        InputModule::Reset();
        journal.clear();
        for (const Input& in : c.inputs) {
            // These are the centres of the two squares: x = 250 for R, x = 50 for L, and y = 50
            // for both.
            const Vector2 at{in.over == 'R' ? 250.0f : 50.0f, 50};
            switch (in.kind) {
                case '+':
                    Application::SetMultiTouchEnabled(true);
                    break;
                case '-':
                    Application::SetMultiTouchEnabled(false);
                    break;
                case 'd':
                    InputModule::PointerDown(in.id, at);
                    break;
                case 'm':
                    InputModule::PointerMove(in.id, at);
                    break;
                case 'u':
                    InputModule::PointerUp(in.id, at);
                    break;
            }
            Engine::Get().Step(0.1f);
        }
        // "First" means the touch pressed while no other is held, not id 0: in the fourth row id 1
        // is taken after id 0 has lifted. In the last row the switch goes on while the ignored
        // touch 1 is still down; its release stays silent, and its next press counts again.
        EXPECT_EQ(VornTest::Joined(journal), c.journal) << c.fault;
    }
}

}  // namespace
}  // namespace VornEngine
