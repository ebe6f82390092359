// The loading bar over the real tween pass at binary-exact frame times: animations that wrap,
// decrease, overshoot, restart or do not move, values set at once, the marker in both forms, a
// bar without slider and image, and its events seen from Lua.
#include <cmath>

#include "engine/Easing.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Tween.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/LoadingBar.h"

using namespace VornEngine;
using Qel::UI::LoadingBar;

namespace {

// Selects the component Build adds beside the bar to show its value; None leaves the bar with
// nothing to draw on.
enum class Form { Image, Slider, None };

// A bar of 200 x 20 whose shown values and finish events are recorded in Lua, and a marker.
class LoadingBarTest : public UiLuaFixture {
protected:
    // The image or slider is added before the bar, and the closing Step runs one frame so that the
    // bar is set up before a test gives it a value. The marker starts at 7, 5, two different
    // numbers that show which axis a later move left alone.
    void Build(Form form) {
        auto* box = Box("bar", canvas, 0, 0, 200, 20);
        if (form == Form::Image) box->sceneObject()->AddComponent<Image>()->SetFill(0);
        if (form == Form::Slider) box->sceneObject()->AddComponent<Slider>();
        bar = box->sceneObject()->AddComponent<LoadingBar>();
        marker = Box("marker", box->sceneObject(), 7, 5, 4, 4);
        Global("bar", bar);
        lua.DoString(R"(
            bar.valueChangeEvent:AddListener(function(v) rec(string.format('%.3f', v)) end)
            bar.finishEvent:AddListener(function() rec('finish') end)
        )");
        Step(0.25f);
    }
    // An animation lasts one second, so it takes four frames at the default step, or eight at
    // 0.125.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    LoadingBar* bar = nullptr;
    RectTransform* marker = nullptr;
};

TEST_F(LoadingBarTest, AnimationsEndOnTheirTargetWithOneFinish) {
    struct Case {
        const char* fault;
        float from, to;
        const char* recorded;
        float shown;
    } cases[] = {
        {"0 to 0.5 not linear or no single finish", 0, 0.5f, "0.125 0.250 0.375 0.500 finish", 0.5f},
        {"1.5 from 0.5 did not wrap through a full bar", 0.5f, 1.5f, "0.750 1.000 0.250 0.500 finish", 0.5f},
        {"a decrease did not finish on reaching its target", 0.8f, 0.2f, "0.650 0.500 0.350 0.200 finish",
         0.2f},
        {"below 0 not wrapped", 0.5f, -0.5f, "0.250 0.000 0.750 0.500 finish", 0.5f},
        {"the same value finished", 0.5f, 0.5f, "0.500 0.500 0.500 0.500", 0.5f},
    };
    // Wrapping applies to the shown value, while the animation runs on the raw one. From 0.5 to
    // 1.5 the raw steps are 0.75, 1, 1.25 and 1.5, shown as 0.75, 1, 0.25 and 0.5; exactly 1 stays
    // a full bar. Below zero, -0.25 shows as 0.75. An animation to the value already shown sends
    // its four value events but no finish.
    for (auto& c : cases) {
        SetUp();
        Build(Form::Image);
        bar->SetValue(c.from, true);
        // Reading the log empties it, which removes the event sent by the starting value.
        Recorded();
        lua.DoString("bar:SetValue(" + std::to_string(c.to) + ", false)");
        // Two frames more than the animation needs, so a second finish or a late value event would
        // be recorded.
        Frames(6);
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_FLOAT_EQ(bar->getValue(), c.shown) << c.fault;
        EXPECT_FLOAT_EQ(bar->sceneObject()->GetComponent<Image>()->fill(), c.shown) << c.fault;
    }
}

TEST_F(LoadingBarTest, AnOvershootingEasingStopsAtTheFirstStepThatReachesTheTarget) {
    for (int ease : {Easing::BackOut, Easing::ElasticOut, Easing::Spring, Easing::Punch}) {
        SetUp();
        Build(Form::Image);
        bar->easeType = ease;
        bar->SetValue(1, false);
        // Finds the first of the eight frames at which the easing reaches 1. The loop relies on
        // each listed easing getting there.
        int reach = 1;
        while (Easing::Evaluate(ease, reach / 8.0f) < 1) ++reach;
        for (int frame = 1; frame <= 8; ++frame) {
            Step(0.125f);
            EXPECT_EQ(bar->animating(), frame < reach) << "ease " << ease << " frame " << frame;
        }
        std::string recorded = Recorded();
        // The last value must be exactly the target. An overshoot such as 1.1 would otherwise wrap
        // and show as 0.1.
        EXPECT_EQ(recorded.substr(recorded.size() - 12), "1.000 finish") << "ease " << ease;
        // There is one value event per frame up to reach, then the finish. That makes reach + 1
        // entries and so reach spaces between them.
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), ' '), reach)
            << "ease " << ease << ": " << recorded;
    }
}

TEST_F(LoadingBarTest, ANewValueCancelsTheRunningAnimationWithoutAFinish) {
    Build(Form::Image);
    bar->SetValue(1, false);
    Frames(2);
    // The new animation starts from the 0.5 shown at that moment and takes its own four frames,
    // each (0.2 - 0.5) / 4 = -0.075. Only this second one reports a finish.
    lua.DoString("bar:SetValue(0.2, false)");
    Frames(6);
    EXPECT_EQ(Recorded(), "0.250 0.500 0.425 0.350 0.275 0.200 finish");
}

TEST_F(LoadingBarTest, ValuesShownAtOnce) {
    struct Case {
        const char* fault;
        float value;
        bool autoOneToZero;
        float shown;
    } cases[] = {
        {"2 not shown empty", 2, false, 0},
        {"1 not shown full", 1, false, 1},
        {"1 not shown empty with autoOneToZero", 1, true, 0},
        {"1.25 not wrapped", 1.25f, false, 0.25f},
        {"3.5 not shown as its remainder with autoOneToZero", 3.5f, true, 0.5f},
    };
    // Values above 1 show their remainder, so 2 gives 0 and 3.5 gives 0.5. Exactly 1 is the
    // special case: it shows a full bar unless autoOneToZero is set.
    for (auto& c : cases) {
        SetUp();
        Build(Form::Image);
        bar->autoOneToZero = c.autoOneToZero;
        bar->SetValue(c.value, true);
        Frames(2);
        EXPECT_FLOAT_EQ(bar->getValue(), c.shown) << c.fault;
        EXPECT_EQ(Eval("#log"), "1") << c.fault << ": not one value event, or a finish";
    }
}

TEST_F(LoadingBarTest, TheMarkerFollowsTheFillEndByTheBarsRectangle) {
    struct Case {
        const char* fault;
        Form form;
        bool horizontal;
        Vector2 at;
    } cases[] = {
        {"image form, horizontal", Form::Image, true, {50, 5}},
        {"image form, vertical", Form::Image, false, {7, -5}},
        {"slider form did not move the marker", Form::Slider, true, {50, 5}},
        {"slider form, vertical", Form::Slider, false, {7, -5}},
    };
    // The bar is 200 by 20, so a value of 0.25 puts the marker at x = 50 when horizontal and at y
    // = -5 when vertical. The other coordinate keeps its starting 5 or 7.
    for (auto& c : cases) {
        SetUp();
        Build(c.form);
        Global("marker", marker);
        lua.DoString(std::string("bar.updateRt = marker bar.isHorizontal = ") +
                     (c.horizontal ? "true" : "false"));
        bar->SetValue(0.25f, true);
        EXPECT_EQ(marker->anchoredPosition(), c.at) << c.fault;
        EXPECT_EQ(bar->uiType(), c.form == Form::Slider ? Qel::UI::UiType::SLIDER : Qel::UI::UiType::IMAGE);
    }
    // The last case used the slider form, so its slider must have received the value too.
    EXPECT_FLOAT_EQ(bar->sceneObject()->GetComponent<Slider>()->value(), 0.25f);
}

TEST_F(LoadingBarTest, ABarWithoutSliderAndImageLogsOnceAndShowsNothing) {
    Build(Form::None);
    // The message comes from the bar's set-up during Build. The count is checked again at the end,
    // because later calls to SetValue must not repeat it.
    EXPECT_EQ(CountLogged("imgage and slider is null"), 1);
    bar->updateRt = marker;
    bar->SetValue(0.5f, false);
    // An animated value must not even start a tween when there is nothing to show it on.
    EXPECT_FALSE(Tween::IsTweening(bar->sceneObject()));
    bar->SetValue(0.5f, true);
    Frames(4);
    EXPECT_EQ(Recorded(), "");
    EXPECT_EQ(bar->getValue(), 0);
    EXPECT_EQ(marker->anchoredPosition(), (Vector2{7, 5}));
    EXPECT_EQ(CountLogged("imgage and slider is null"), 1);
    EXPECT_EQ(Eval("host.Qel.UI.UiType.SLIDER"), "1");
}

TEST_F(LoadingBarTest, AValueThatIsNotFiniteIsIgnored) {
    Build(Form::Image);
    bar->updateRt = marker;
    bar->SetValue(0.5f, true);
    // Drops the event of the 0.5 set above, so that the empty log at the end covers just the
    // ignored values.
    Recorded();
    // Both the immediate and the animated path are tried with each value. The bar keeps 0.5 and
    // the marker stays at 0.5 * 200 = 100.
    for (float v : {NAN, INFINITY, -INFINITY}) {
        bar->SetValue(v, true);
        bar->SetValue(v, false);
        Frames(2);
        EXPECT_FLOAT_EQ(bar->getValue(), 0.5f);
        EXPECT_EQ(marker->anchoredPosition(), (Vector2{100, 5}));
    }
    EXPECT_EQ(Recorded(), "");
}

}  // namespace
