/*
 * Registers the interactive UI layer with Lua: rectangles and canvases, pointer events, widgets,
 * and services such as tweens, the clipboard and the screen. BindUiLayer calls four helpers in
 * turn, each adding classes and enums to the same Lua state. Calls from scripts go straight to the
 * C++ objects; in the other direction, Lua functions are wrapped so that they run inside
 * EngineCallback::Run. Several classes, among them Text, PointerEventData and Application, are
 * already bound elsewhere and are only extended here, so BindText and BindTypes belong before
 * this.
 */
#include "engine/lua/EngineBindings.h"

#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Clipboard.h"
#include "engine/Easing.h"
#include "engine/EngineCallback.h"
#include "engine/EventSystem.h"
#include "engine/EventTrigger.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/InputModule.h"
#include "engine/LayoutGroup.h"
#include "engine/RectMask.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/UiScaler.h"
#include "engine/lua/LuaBinding.h"

// Vectors cross as values (VornEngine.Vector2, VornEngine.Vector3).

namespace VornEngine::Lua {
namespace {

// A Lua listener: an error it raises is logged, and the other listeners still run.
template <class... A>
auto Listener(LuaFunction f) {
    // The argument types cannot be deduced from f, so callers name them: Listener<float>(f) yields
    // a callable taking one float. The function is captured by value and lives as long as the
    // subscription. The inner lambda refers to args on this stack frame, which holds only while
    // Run calls it before returning.
    return [f](A... args) { EngineCallback::Run([&] { f.Call(args...); }); };
}

// Vectors are bound as Get and Set pairs and not as properties. A script receives a copy, so after
// v = r:GetPivot() a change to v.x does nothing until r:SetPivot(v) is called.
void BindRectangles(lua_State* L) {
    Class<RectTransform>(L, "VornEngine.UI.RectTransform")
        .base<Component>()
        .function("Of", [](SceneObject* o) { return RectTransform::Of(o); })
        .function("Ensure", [](SceneObject* o) { return RectTransform::Ensure(o); })
        .method("GetAnchorMin", [](RectTransform* r) { return Self(r)->anchorMin(); })
        .method("SetAnchorMin", [](RectTransform* r, Vector2 v) { Self(r)->SetAnchorMin(v); })
        .method("GetAnchorMax", [](RectTransform* r) { return Self(r)->anchorMax(); })
        .method("SetAnchorMax", [](RectTransform* r, Vector2 v) { Self(r)->SetAnchorMax(v); })
        .method("GetPivot", [](RectTransform* r) { return Self(r)->pivot(); })
        .method("SetPivot", [](RectTransform* r, Vector2 v) { Self(r)->SetPivot(v); })
        .method("GetSizeDelta", [](RectTransform* r) { return Self(r)->sizeDelta(); })
        .method("SetSizeDelta", [](RectTransform* r, Vector2 v) { Self(r)->SetSizeDelta(v); })
        .method("GetAnchoredPosition", [](RectTransform* r) { return Self(r)->anchoredPosition(); })
        .method("SetAnchoredPosition", [](RectTransform* r, Vector2 v) { Self(r)->SetAnchoredPosition(v); })
        // x, y, width, height in the element's local space
        .method("GetRect",
                [](RectTransform* r) {
                    // Read once, so that the four numbers belong to the same rectangle.
                    Rect rect = Self(r)->rect();
                    // Rect has no Lua class here, so its parts leave as a tuple, in the order x,
                    // y, width, height.
                    return std::tuple<float, float, float, float>{rect.x, rect.y, rect.width, rect.height};
                })
        .method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
        // {bottom left, top left, top right, bottom right}
        .method("GetWorldCorners",
                [](RectTransform* r) {
                    auto corners = Self(r)->GetWorldCorners();
                    // Copied into a vector, the container type that crosses to Lua as a list. Lua
                    // counts from 1, so the first entry is the bottom left corner and the third
                    // the top right.
                    return std::vector<Vector3>(corners.begin(), corners.end());
                })
        .method("ContainsScreenPoint",
                [](RectTransform* r, Vector2 v) { return Self(r)->ContainsScreenPoint(v); })
        .method("GetSiblingIndex", &RectTransform::GetSiblingIndex)
        .method("SetSiblingIndex", &RectTransform::SetSiblingIndex)
        .method("SetAsFirstSibling", &RectTransform::SetAsFirstSibling)
        .method("SetAsLastSibling", &RectTransform::SetAsLastSibling);
    Enum<RectTransform::Axis>(
        L, "VornEngine.UI.RectTransform.Axis",
        {{"Horizontal", RectTransform::Axis::Horizontal}, {"Vertical", RectTransform::Axis::Vertical}});

    // The scale factor and isRootCanvas can only be read. The two point conversions take and
    // return a Vector2 by value, so the script's own vector is not changed.
    Class<Canvas>(L, "VornEngine.UI.Canvas")
        .base<Component>()
        .field("sortOrder", &Canvas::sortOrder)
        .field("pixelPerfect", &Canvas::pixelPerfect)
        .property("scaleFactor", &Canvas::scaleFactor)
        .property("isRootCanvas", &Canvas::isRootCanvas)
        .method("ScreenToCanvasPoint",
                [](Canvas* c, Vector2 screen) { return Self(c)->ScreenToCanvasPoint(screen); })
        .method("CanvasToScreenPoint",
                [](Canvas* c, Vector2 local) { return Self(c)->CanvasToScreenPoint(local); })
        .method("PixelsToUnits", &Canvas::PixelsToUnits)
        .method("UnitsToPixels", &Canvas::UnitsToPixels)
        .method("Refresh", &Canvas::Refresh);
    // The design resolution is a plain member in C++, but as a vector it still gets a Get and Set
    // pair. It is written directly, with no check for a zero size.
    Class<UiScaler>(L, "VornEngine.UI.UiScaler")
        .base<Component>()
        .method("GetDesignResolution", [](UiScaler* s) { return Self(s)->designResolution; })
        .method("SetDesignResolution", [](UiScaler* s, Vector2 v) { Self(s)->designResolution = v; })
        .field("matchWidthOrHeight", &UiScaler::matchWidthOrHeight);

    // Carries what Image and Text have in common for scripts: through the base set below,
    // raycastTarget can be used on both.
    Class<Graphic>(L, "VornEngine.UI.Graphic")
        .base<Component>()
        .field("raycastTarget", &Graphic::raycastTarget);
    // The widgets bound before: their base is now the graphic.
    Class<Image>(L, "VornEngine.UI.Image").base<Graphic>();
    // BindText registered this class without a base. Opening the same name again adds the link and
    // keeps the members bound there.
    Class<Text>(L, "VornEngine.UI.Text").base<Graphic>();
    // Bound with no members of its own, so that scripts can hold a mask and use it as a Component.
    Class<RectMask>(L, "VornEngine.UI.RectMask").base<Component>();
}

void BindEvents(lua_State* L) {
    // These kinds select the handler in Execute, ExecuteHierarchy and GetEventHandler, and the
    // entry that AddListener creates.
    Enum<PointerEventKind>(L, "VornEngine.EventSystems.PointerEventKind",
                           {{"PointerEnter", PointerEventKind::PointerEnter},
                            {"PointerExit", PointerEventKind::PointerExit},
                            {"PointerDown", PointerEventKind::PointerDown},
                            {"PointerUp", PointerEventKind::PointerUp},
                            {"PointerClick", PointerEventKind::PointerClick},
                            {"InitializePotentialDrag", PointerEventKind::InitializePotentialDrag},
                            {"BeginDrag", PointerEventKind::BeginDrag},
                            {"Drag", PointerEventKind::Drag},
                            {"EndDrag", PointerEventKind::EndDrag}});
    Enum<PointerButton>(
        L, "VornEngine.EventSystems.PointerButton",
        {{"Left", PointerButton::Left}, {"Right", PointerButton::Right}, {"Middle", PointerButton::Middle}});

    // Extends the class for which BindEventData set the base, so used, Use and selectedObject are
    // there too. Of the vectors only the position can be set by a script; delta and pressPosition
    // have no setter. The four pointer objects are read through get() and cannot be assigned from
    // Lua.
    Class<PointerEventData>(L, "VornEngine.EventSystems.PointerEventData")
        .function("New", [] { return std::make_shared<PointerEventData>(); })
        .field("pointerId", &PointerEventData::pointerId)
        .field("button", &PointerEventData::button)
        .field("clickCount", &PointerEventData::clickCount)
        .field("clickTime", &PointerEventData::clickTime)
        .field("dragging", &PointerEventData::dragging)
        .field("eligibleForClick", &PointerEventData::eligibleForClick)
        .field("useDragThreshold", &PointerEventData::useDragThreshold)
        .method("GetPosition", [](PointerEventData* d) { return Self(d)->position; })
        .method("SetPosition", [](PointerEventData* d, Vector2 v) { Self(d)->position = v; })
        .method("GetDelta", [](PointerEventData* d) { return Self(d)->delta; })
        .method("GetPressPosition", [](PointerEventData* d) { return Self(d)->pressPosition; })
        .property("pointerEnter", [](PointerEventData* d) { return Self(d)->pointerEnter.get(); })
        .property("pointerPress", [](PointerEventData* d) { return Self(d)->pointerPress.get(); })
        .property("rawPointerPress", [](PointerEventData* d) { return Self(d)->rawPointerPress.get(); })
        .property("pointerDrag", [](PointerEventData* d) { return Self(d)->pointerDrag.get(); });

    // The drag threshold is static, one value for all pointers, and its setter takes pixels. The
    // other members are functions of the class, so scripts need no EventSystem instance.
    Class<EventSystem>(L, "VornEngine.EventSystems.EventSystem")
        .staticProperty(
            "dragThreshold", [] { return EventSystem::dragThreshold(); },
            [](float pixels) { EventSystem::SetDragThreshold(pixels); })
        .function("Raycast", [](Vector2 screen) { return EventSystem::Raycast(screen); })
        .function("Execute",
                  [](SceneObject* target, std::shared_ptr<PointerEventData> d, PointerEventKind kind) {
                      // Without event data the answer is false, and the short circuit keeps *d
                      // from being evaluated. The target is not checked here but passed on as it
                      // is.
                      return d && EventSystem::Execute(target, *d, kind);
                  })
        .function("ExecuteHierarchy",
                  [](SceneObject* start, std::shared_ptr<PointerEventData> d, PointerEventKind kind) {
                      // Returns an object pointer and not a bool, so missing event data gives
                      // null, which a script can test in the same way as a failed search.
                      return d ? EventSystem::ExecuteHierarchy(start, *d, kind) : nullptr;
                  })
        .function("GetEventHandler", [](SceneObject* start, PointerEventKind kind) {
            return EventSystem::GetEventHandler(start, kind);
        });
    // Lets a script feed pointer input by hand. Each call names its pointer by id and gives the
    // point on the screen.
    Class<InputModule>(L, "VornEngine.EventSystems.InputModule")
        .function("PointerDown", [](int32_t id, Vector2 screen) { InputModule::PointerDown(id, screen); })
        .function("PointerMove", [](int32_t id, Vector2 screen) { InputModule::PointerMove(id, screen); })
        .function("PointerUp", [](int32_t id, Vector2 screen) { InputModule::PointerUp(id, screen); });

    // AddListener returns no id, so ClearEntries is the way to remove listeners from Lua. It
    // empties the whole list, including entries that C++ code has added.
    Class<EventTrigger>(L, "VornEngine.EventSystems.EventTrigger")
        .base<Component>()
        .property("entryCount",
                  [](EventTrigger* t) { return static_cast<int64_t>(Self(t)->triggers.size()); })
        // Adds an entry of the kind whose listener is fn(eventData).
        .method("AddListener",
                [](EventTrigger* t, PointerEventKind kind, LuaFunction f) {
                    // Returns before AddEntry, so a nil function leaves no empty entry behind and
                    // entryCount stays as it was.
                    if (!f) return;
                    // The entry is made first and the listener then subscribed to its callback, so
                    // each listener from Lua goes in through an entry of the given kind.
                    Self(t)->AddEntry(kind).callback.Subscribe([f](PointerEventData& d) {
                        // The callback has only a reference to the event data, which a script
                        // could not own. Share supplies the form that is passed to Lua, and Run
                        // keeps an error in f away from the event dispatch.
                        EngineCallback::Run([&] { f.Call(PointerEventData::Share(d)); });
                    });
                })
        .method("ClearEntries", [](EventTrigger* t) { Self(t)->triggers.clear(); });
}

void BindLayerWidgets(lua_State* L) {
    // Content and viewport are read as raw pointers through get() and set from raw pointers, with
    // a null one passed on unchecked. The normalized positions and the velocity go through setters
    // on the C++ side, while flags and rates such as inertia or elasticity are written directly.
    Class<ScrollRect>(L, "VornEngine.UI.ScrollRect")
        .base<Component>()
        .property(
            "content", [](ScrollRect* s) { return Self(s)->content.get(); },
            [](ScrollRect* s, RectTransform* r) { Self(s)->content = r; })
        .property(
            "viewport", [](ScrollRect* s) { return Self(s)->viewport.get(); },
            [](ScrollRect* s, RectTransform* r) { Self(s)->viewport = r; })
        .property("viewRect", &ScrollRect::viewRect)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .property("dragging", &ScrollRect::dragging)
        .property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .method("GetNormalizedPosition", [](ScrollRect* s) { return Self(s)->normalizedPosition(); })
        .method("SetNormalizedPosition", [](ScrollRect* s, Vector2 v) { Self(s)->SetNormalizedPosition(v); })
        .method("GetVelocity", [](ScrollRect* s) { return Self(s)->velocity(); })
        .method("SetVelocity", [](ScrollRect* s, Vector2 v) { Self(s)->SetVelocity(v); })
        .method("StopMovement", &ScrollRect::StopMovement)
        // fn(position) with the normalized position; returns an id for RemoveValueChangedListener.
        .method("AddValueChangedListener",
                [](ScrollRect* s, LuaFunction f) {
                    // The value 0 stands for no subscription. It also fixes the lambda's return
                    // type as int, which the id from Subscribe has to match.
                    if (!f) return 0;
                    // Wraps f just as Listener<Vector2>(f) would: called with (0, 1), it passes
                    // that vector by value to the Lua function inside Run.
                    return Self(s)->onValueChanged.Subscribe(
                        [f](Vector2 v) { EngineCallback::Run([&] { f.Call(v); }); });
                })
        .method("RemoveValueChangedListener",
                [](ScrollRect* s, int id) { Self(s)->onValueChanged.Unsubscribe(id); });
    Enum<ScrollRect::MovementType>(L, "VornEngine.UI.ScrollRect.MovementType",
                                   {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                    {"Elastic", ScrollRect::MovementType::Elastic},
                                    {"Clamped", ScrollRect::MovementType::Clamped}});

    // MarkLayoutForRebuild belongs to LayoutPass in C++, but scripts find it on LayoutGroup. It
    // takes any RectTransform and needs no group, whereas SetDirty is called on one.
    Class<LayoutGroup>(L, "VornEngine.UI.LayoutGroup")
        .base<Component>()
        .method("SetDirty", &LayoutGroup::SetDirty)
        .function("MarkLayoutForRebuild", [](RectTransform* r) { LayoutPass::MarkLayoutForRebuild(r); });

    // The text and the character limit are set through methods, so the field can react to a new
    // value; interactable is written directly. The focus state can only be read, and a script asks
    // for a change with ActivateInputField or DeactivateInputField.
    Class<InputField>(L, "VornEngine.UI.InputField")
        .base<Component>()
        .property(
            "text", [](InputField* f) { return Self(f)->text(); },
            [](InputField* f, std::string t) { Self(f)->SetText(std::move(t)); })
        .property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .field("interactable", &InputField::interactable)
        .property("isFocused", &InputField::isFocused)
        .method("ActivateInputField", &InputField::ActivateInputField)
        .method("DeactivateInputField", &InputField::DeactivateInputField)
        .method("AddEndEditListener", [](InputField* field, LuaFunction f) {
            // As with the scroll rectangle, a nil function adds nothing and gives 0.
            if (!f) return 0;
            // The listener receives the final text by reference and uses it only during the call,
            // so the string need not outlive the notification.
            return Self(field)->onEndEdit.Subscribe(
                [f](const std::string& t) { EngineCallback::Run([&] { f.Call(t); }); });
        });

    // The limits, the value and its normalized form are all properties backed by setters, so no
    // assignment from Lua bypasses the slider's own code.
    Class<Slider>(L, "VornEngine.UI.Slider")
        .base<Component>()
        .property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .property("value", &Slider::value, &Slider::SetValue)
        .property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .method("AddValueChangedListener", [](Slider* s, LuaFunction f) {
            if (!f) return 0;
            // The type is spelled out because the slider reports one float; a change to 0.5 calls
            // f(0.5) inside Run.
            return Self(s)->onValueChanged.Subscribe(Listener<float>(f));
        });

    // Static, since there is one clipboard: a script reads or assigns VornEngine.Clipboard.text
    // and needs no instance.
    Class<Clipboard>(L, "VornEngine.Clipboard")
        .staticProperty(
            "text", [] { return Clipboard::text(); },
            [](std::string t) { Clipboard::SetText(std::move(t)); });
}

void BindServices(lua_State* L) {
    // A tween can be stopped in two ways: Cancel takes the owner, CancelById the id that Value
    // returned. Evaluate computes an easing value directly, without an owner or a running tween.
    Class<Tween>(L, "VornEngine.Tween")
        // Value(owner, from, to, duration, ease, fn(value)) -> id
        .function("Value",
                  [](SceneObject* owner, float from, float to, float duration, int32_t ease, LuaFunction f) {
                      Tween::Step step;
                      // With a nil function the step stays empty. Wrapping it all the same would
                      // give a step that looks set and would call nothing on each update. The
                      // tween is requested either way, and its id returned.
                      if (f) step = Listener<float>(f);
                      return Tween::Value(owner, from, to, duration, ease, std::move(step));
                  })
        .function("Cancel", [](SceneObject* owner) { Tween::Cancel(owner); })
        .function("CancelById", [](int64_t id) { Tween::CancelById(id); })
        .function("IsTweening", [](SceneObject* owner) { return Tween::IsTweening(owner); })
        .function("Evaluate", [](int32_t ease, float t) { return Easing::Evaluate(ease, t); });
    // The easing names are plain integers in C++, so the enum is bound over int32_t. That is also
    // the type Value and Evaluate take, so a script can pass VornEngine.Tween.Ease.QuadOut
    // directly to either. Neither binding checks the range of the number.
    Enum<int32_t>(L, "VornEngine.Tween.Ease",
                  {{"Linear", Easing::Linear},
                   {"QuadOut", Easing::QuadOut},
                   {"QuadIn", Easing::QuadIn},
                   {"QuadInOut", Easing::QuadInOut},
                   {"CubicIn", Easing::CubicIn},
                   {"CubicOut", Easing::CubicOut},
                   {"CubicInOut", Easing::CubicInOut},
                   {"QuartIn", Easing::QuartIn},
                   {"QuartOut", Easing::QuartOut},
                   {"QuartInOut", Easing::QuartInOut},
                   {"QuintIn", Easing::QuintIn},
                   {"QuintOut", Easing::QuintOut},
                   {"QuintInOut", Easing::QuintInOut},
                   {"SineIn", Easing::SineIn},
                   {"SineOut", Easing::SineOut},
                   {"SineInOut", Easing::SineInOut},
                   {"ExpoIn", Easing::ExpoIn},
                   {"ExpoOut", Easing::ExpoOut},
                   {"ExpoInOut", Easing::ExpoInOut},
                   {"CircIn", Easing::CircIn},
                   {"CircOut", Easing::CircOut},
                   {"CircInOut", Easing::CircInOut},
                   {"BounceIn", Easing::BounceIn},
                   {"BounceOut", Easing::BounceOut},
                   {"BounceInOut", Easing::BounceInOut},
                   {"BackIn", Easing::BackIn},
                   {"BackOut", Easing::BackOut},
                   {"BackInOut", Easing::BackInOut},
                   {"ElasticIn", Easing::ElasticIn},
                   {"ElasticOut", Easing::ElasticOut},
                   {"ElasticInOut", Easing::ElasticInOut},
                   {"Spring", Easing::Spring},
                   {"Shake", Easing::Shake},
                   {"Punch", Easing::Punch}});

    // The two forms of Clone differ in the number of arguments, two or three.
    Class<SceneObject>(L, "VornEngine.SceneObject")
        .function("Clone", [](SceneObject* original,
                              SceneObject* parent) { return SceneObject::Clone(original, parent); })
        .function("Clone",
                  [](SceneObject* original, SceneObject* parent, Vector3 position) {
                      // The C++ overload with a position also wants a rotation, and scripts cannot
                      // pass one here. Identity is filled in, so a clone made in this way does not
                      // take its rotation from the caller.
                      return SceneObject::Clone(original, parent, position, Quaternion::identity());
                  })
        .property("siblingIndex", &SceneObject::siblingIndex, &SceneObject::SetSiblingIndex);
    // Adds to the class that BindLayout opened for multiTouchEnabled. There is no setter, so a
    // script can only read isPlaying.
    Class<Application>(L, "VornEngine.Application").staticProperty("isPlaying", [] {
        return Application::isPlaying();
    });
    // Each read asks Screen again, so a script that needs the current size should not keep an old
    // value. None of the three can be assigned.
    Class<Screen>(L, "VornEngine.Screen")
        .staticProperty("width", [] { return Screen::width(); })
        .staticProperty("height", [] { return Screen::height(); })
        .staticProperty("dpi", [] { return Screen::dpi(); });
}

}  // namespace

// BindRectangles gives a new base to classes that BindText has registered, and BindEvents extends
// one from BindTypes, so this is called after both. As in BindTypes, a new helper must be added to
// this list to take effect.
void BindUiLayer(lua_State* L) {
    BindRectangles(L);
    BindEvents(L);
    BindLayerWidgets(L);
    BindServices(L);
}

}  // namespace VornEngine::Lua
