// The flip-book at binary-exact and at float frame times: when it steps, both ends with and
// without loop, a frame set beyond the end, auto-removal, the operations, and an object without
// its image or without frames.
#include <memory>
#include <string>

#include "engine/Image.h"
#include "tests/ui/UiLuaFixture.h"
#include "ui/SpriteAnimation.h"

using namespace VornEngine;
using Qel::UI::SpriteAnimation;

namespace {

// These sprites carry nothing but a name, which Shown() reads back to tell the frames apart.
std::shared_ptr<Sprite> NamedSprite(std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

// An image with a flip-book of `frames` sprites named "0", "1", ...; complete records its word.
class SpriteAnimationTest : public UiLuaFixture {
protected:
    // With withImage false, `image` is not assigned and keeps whatever an earlier Build left in
    // it. WithoutImageOrFramesNothingHappens therefore runs its false case first, while the handle
    // is still empty.
    SpriteAnimation* Build(int frames, bool withImage = true) {
        object = SceneObject::Create("anim", canvas);
        if (withImage) image = object->AddComponent<Image>();
        anim = object->AddComponent<SpriteAnimation>();
        for (int i = 0; i < frames; ++i)
            anim->SpriteFrames.push_back(NamedSprite(std::to_string(i)));
        Global("anim", anim);
        lua.DoString("anim.complete = function(word) rec(word) end");
        // Without AutoPlay the start stops a component, so a Play() made before this step would be
        // undone. A step of 0 s also gathers no time towards the first frame.
        Step(0);  // started: not playing
        return anim;
    }
    // The handle is tested before the sprite because auto-removal empties it. The sprite itself is
    // null until the first step, since Play() shows no frame of its own.
    std::string Shown() const { return image && image->sprite ? image->sprite->name : "-"; }  // "-": none
    // The frame shown after each of n frames of dt, joined by spaces.
    std::string Run(int n, float dt) {
        std::string shown;
        for (int i = 0; i < n; ++i) {
            Step(dt);
            shown += (shown.empty() ? "" : " ") + Shown();
        }
        return shown;
    }
    SceneObject* object = nullptr;
    Handle<Image> image;  // gone with an auto-removed object
    // A raw pointer, unlike `image`: once AutoRemove has ended the object it must not be read.
    // Tests that may get there watch a Handle instead.
    SpriteAnimation* anim = nullptr;
};

TEST_F(SpriteAnimationTest, StepsOnlyOnceMoreThanAFrameTimeHasGathered) {
    // FPS 4 at 1/16 s: 0.25 s after four frames is not more than 1/4, so the fifth steps.
    Build(3);
    anim->FPS = 4;
    anim->Loop = true;
    lua.DoString("anim:Play()");
    // The steps fall on frames 5, 10 and 15, so the gathered time goes back to zero at a step. If
    // the 1/16 s left over were kept, the second step would come at frame 9.
    EXPECT_EQ(Run(15, 1.0f / 16), "- - - - 1 1 1 1 1 2 2 2 2 2 0");

    // FPS 5 at 1/60 s in float arithmetic: twelve frames reach 0.2 without passing it.
    SetUp();
    // FPS is left at its default here, which is the 5 that gives the frame time of 0.2 s.
    Build(2);
    anim->Loop = true;
    anim->Play();
    std::string last = "-";
    std::vector<int> steps;
    for (int frame = 1; frame <= 13 * 6; ++frame) {
        Step(1.0f / 60);
        // With two looping frames each step changes the name shown, so a change of name marks a
        // step. The first goes from "-" to "1", the next from "1" to "0".
        if (Shown() != last) steps.push_back(frame);
        last = Shown();
    }
    EXPECT_EQ(steps, (std::vector<int>{13, 26, 39, 52, 65, 78}));
}

TEST_F(SpriteAnimationTest, PlaysEndAtEitherEndOrWrap) {
    struct Case {
        const char* fault;
        const char* start;  // Lua run on the animation before the frames
        bool loop;
        // The sprite after each of four steps; "-" means that no sprite has been set yet.
        const char* shown;
        // What `complete` was told: "foward" or "aback" for an ended play, empty when none ended.
        const char* recorded;
        bool playing;
    } cases[] = {
        {"forwards did not end on the last frame with foward", "anim:Play()", false, "1 2 2 2", "foward",
         false},
        {"forwards with loop did not wrap to 0", "anim:Play()", true, "1 2 0 1", "", true},
        {"backwards from 0 did not end at once with aback", "anim:PlayReverse()", false, "- - - -", "aback",
         false},
        {"backwards with loop did not go to the last frame", "anim:PlayReverse()", true, "2 1 0 2", "", true},
        {"a frame beyond the end did not end with foward", "anim:SetCurFrame(7) anim:Play()", false,
         "- - - -", "foward", false},
        {"a frame beyond the end did not wrap to 0", "anim:SetCurFrame(7) anim:Play()", true, "0 1 2 0", "",
         true},
        {"SetCurFrame showed its frame or was ignored", "anim:SetCurFrame(1) anim:Play()", false, "2 2 2 2",
         "foward", false},
        {"the frame far out overflowed", "anim:SetCurFrame(2147483647) anim:Play()", false, "- - - -",
         "foward", false},
        {"the frame far out backwards overflowed", "anim:SetCurFrame(-2147483648) anim:PlayReverse()", false,
         "- - - -", "aback", false},
        {"an ended play went on at the next Play", "anim:Play()", false, "1 2 2 2", "foward", false},
    };
    // The order of the rows matters at the end: the checks after the loop go on with the animation
    // that the last row left ended on frame 2.
    for (auto& c : cases) {
        SetUp();
        Build(3);
        anim->FPS = 4;
        anim->Loop = c.loop;
        lua.DoString(c.start);
        // 0.5 s is more than the 0.25 s of a frame at FPS 4, so each of the four calls steps. It
        // steps once, although two frame times have passed: "1 2 0 1" with loop, not "2 1 0 2".
        EXPECT_EQ(Run(4, 0.5f), c.shown) << c.fault;
        EXPECT_EQ(Recorded(), c.recorded) << c.fault;
        EXPECT_EQ(anim->IsPlaying, c.playing) << c.fault;
    }
    // An ended play is told again at the next step of a new Play, from where it ended.
    lua.DoString("anim:Play()");
    // The play resumes on frame 2 with no frame after it, so its first step ends it again.
    Run(1, 0.5f);
    EXPECT_EQ(Recorded(), "foward");
    EXPECT_EQ(Shown(), "2");
}

TEST_F(SpriteAnimationTest, AutoRemoveEndsTheObjectOnlyWhenAPlayEnds) {
    for (bool loop : {false, true}) {
        SetUp();
        Build(3);
        Handle<SceneObject> alive(object);
        anim->FPS = 4;
        anim->AutoRemove = true;
        anim->Loop = loop;
        anim->Play();
        // Without loop the third step ends the play and removes the object, which empties the
        // handle and leaves the loop. The looping play runs all 40 steps, many times round its
        // three frames.
        for (int i = 0; i < 40 && alive; ++i) Step(0.5f);
        EXPECT_EQ(static_cast<bool>(alive), loop)
            << (loop ? "looping play removed" : "ended play not removed");
        EXPECT_EQ(Recorded(), loop ? "" : "foward");
    }
}

TEST_F(SpriteAnimationTest, Operations) {
    Build(3);
    anim->FPS = 4;
    EXPECT_FALSE(anim->IsPlaying);
    EXPECT_EQ(Eval("anim.FrameCount"), "3");
    // Lua changes its list and assigns it back; the count of 4 shows that the assignment reached
    // the component. The pop_back below restores three frames for the rest of the test.
    lua.DoString("local f = anim.SpriteFrames  f[#f + 1] = f[1]  anim.SpriteFrames = f");
    EXPECT_EQ(Eval("anim.FrameCount"), "4") << "SpriteFrames not written back from Lua";
    anim->SpriteFrames.pop_back();
    lua.DoString("anim:Play()");
    EXPECT_EQ(Run(2, 0.5f), "1 2");
    lua.DoString("anim:Pause()");
    EXPECT_EQ(Run(2, 0.5f), "2 2");
    // The play stands on frame 2. Resumed backwards it shows 1 and 0; a Resume that went forwards
    // would stay on 2 and tell "foward".
    lua.DoString("anim:PlayReverse() anim:Pause() anim:Resume()");
    EXPECT_EQ(Run(2, 0.5f), "1 0") << "Resume changed the direction";
    lua.DoString("anim:Play()");
    // Moves from frame 0 to 1 first, so that the "0" expected after Stop is a change that Stop
    // made.
    Run(1, 0.5f);
    lua.DoString("anim:Stop()");
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(Run(2, 0.5f), "0 0") << "Stop did not stop";
    lua.DoString("anim:SetCurFrame(2) anim:PlayReverse() anim:Rewind()");
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(Eval("anim.Foward"), "true");
    EXPECT_EQ(Run(2, 0.5f), "1 2") << "Rewind did not play forwards from 0";
    // The last run arrives on frame 2 but does not end there: the word comes with the step after
    // the last frame, and no such step is run.
    EXPECT_EQ(Recorded(), "");

    // AutoPlay starts forwards; without it a component set playing beforehand is stopped.
    for (bool autoPlay : {true, false}) {
        SetUp();
        // Build is not used because its Step(0) would start the component before AutoPlay,
        // IsPlaying and Foward are set. Here the first step of Run starts it and already advances
        // to frame 1.
        auto* o = SceneObject::Create("auto", canvas);
        image = o->AddComponent<Image>();
        anim = o->AddComponent<SpriteAnimation>();
        anim->SpriteFrames = {NamedSprite("0"), NamedSprite("1")};
        anim->FPS = 4;
        anim->AutoPlay = autoPlay;
        anim->IsPlaying = true;
        anim->Foward = false;
        EXPECT_EQ(Run(2, 0.5f), autoPlay ? "1 1" : "- -") << "AutoPlay " << autoPlay;
    }
}

TEST_F(SpriteAnimationTest, WithoutImageOrFramesNothingHappens) {
    for (bool withImage : {false, true}) {
        SetUp();
        Build(withImage ? 0 : 3, withImage);
        anim->FPS = 4;
        lua.DoString("anim:Play()");
        Run(6, 0.5f);
        // Stop clears IsPlaying and Rewind sets it again, so the play is still expected to be
        // running below.
        lua.DoString("anim:Stop() anim:Rewind()");
        Run(6, 0.5f);
        EXPECT_EQ(Recorded(), "") << (withImage ? "no frames" : "no image") << ": a play ended";
        EXPECT_EQ(Shown(), "-");
        EXPECT_EQ(anim->curFrame(), 0);
        EXPECT_TRUE(anim->IsPlaying);
    }
}

TEST_F(SpriteAnimationTest, AFailingCompleteStillEndsThePlay) {
    for (bool autoRemove : {false, true}) {
        SetUp();
        // CountLogged must see this pass alone, or the message of the first pass would make the
        // count 2 in the second.
        logs.clear();
        Build(1);
        anim->FPS = 4;
        anim->AutoRemove = autoRemove;
        lua.DoString("anim.complete = function() error('broken complete') end  anim:Play()");
        Handle<SpriteAnimation> alive(anim);
        // With a single frame and no loop the first step ends the play. The second shows that the
        // error did not leave it running, which would call `complete` and log again.
        Run(2, 0.5f);
        EXPECT_EQ(CountLogged("broken complete"), 1) << "AutoRemove " << autoRemove;
        // An assertion, not an expectation, because `anim` is read below and that is allowed only
        // while the component lives.
        ASSERT_EQ(static_cast<bool>(alive), !autoRemove) << "AutoRemove " << autoRemove;
        if (!autoRemove) {
            EXPECT_FALSE(anim->IsPlaying);
        }
    }
}

}  // namespace
