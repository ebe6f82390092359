#pragma once
// The splash scene's component. When it starts it asks the native side over the command channel
// of the launcher-stage bridge on its object whether its initialisation is done ("isinit": the
// splash routine starts at once; otherwise the native side calls `Start_Play` by name later),
// and loads the three package pictures of the "logo" folder into its images. The splash routine
// reads "Param_config.json": "hide_logo" "1" loads scene "launcher" at once, anything else
// plays the controller's state "start_logo", whose event `ani_event` loads "launcher". Only the
// first run of the routine acts; later runs read the file and end.
//
// Unusable input: a parameter file that cannot be read or is not a JSON object counts as an
// empty one (logged; the animation plays); a picture that cannot be read or decoded is logged
// and its image left as it was. Main thread only.
#include <string>

#include "engine/AnimationController.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/MessageReceiver.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

class Logo : public VornEngine::Component, public VornEngine::MessageReceiver {
public:
    VornEngine::Handle<VornEngine::SceneObject> sp_icon;  // shows "logo.png"
    VornEngine::Handle<VornEngine::SceneObject> sp_font;  // shows "tips.png"
    VornEngine::Handle<VornEngine::SceneObject> bg;       // shows "bg.png"
    // The splash's own decoded copy of "Param_config.json": an object (empty when the file was
    // unusable), null before the first read.
    static inline VornEngine::JsonValue localParam;

    Logo();

    // The splash routine; `str` is not read. The native side's call by name runs it on this
    // component.
    VornEngine::Routine Start_Play(std::string str);
    // Loads the picture at `url` (a path, or a URI) into `image`: flag 0 gives the image the
    // picture's native size, flag 1 keeps the size the scene gave it.
    static VornEngine::Routine LoadImage(VornEngine::Handle<VornEngine::Image> image, std::string url,
                                         int flag);
    // The animation event: loads scene "launcher"; `eventName` is not read.
    void ani_event(const std::string& eventName);

    // "notinit" until the routine has acted, then "isinit".
    const std::string& initState() const { return state; }

protected:
    void Awake() override;
    void Start() override;

private:
    VornEngine::Handle<VornEngine::AnimationController> controller;
    std::string state = "notinit";
};
