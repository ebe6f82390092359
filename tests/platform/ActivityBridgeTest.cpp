// Both activity bridges against the scripted activity: every row of their method tables (the
// activity method, the arguments and the null rule, the result handed back unchanged), the
// defaults off Android, errors raised on the activity side, and the keyboard height.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScriptedActivity.h"
#include "engine/SoftKeyboard.h"
#include "engine/UiScaler.h"
#include "platform/LocalVornToPlatform.h"
#include "platform/VornToPlatform.h"
#include "tests/testkit/LogCapture.h"

using namespace VornEngine;
using Text = std::optional<std::string>;

namespace VornEngine {
// GoogleTest finds this overload by argument lookup when an expectation on a JavaValue fails, so
// it cannot move into the unnamed namespace below. The case numbers follow the order of the
// variant's alternatives; if that order changed, std::get would throw std::bad_variant_access
// while printing.
void PrintTo(const JavaValue& v, std::ostream* os) {
    switch (v.index()) {
        case 0:
            *os << "null";
            break;
        case 1:
            *os << (std::get<bool>(v) ? "true" : "false");
            break;
        case 2:
            *os << std::get<int32_t>(v);
            break;
        case 3:
            *os << '"' << std::get<std::string>(v) << '"';
            break;
        default:
            *os << JavaValueTypeName(v);
    }
}
}  // namespace VornEngine

namespace {

// How a row passes its text argument to the activity.
enum class Args {
    None,       // the method takes no argument
    One,        // json_str as the only argument, null included
    OneOrNone,  // no arguments when json_str is null
    TextFirst,  // ("first", json_str)
    BoolFirst,  // (true, json_str)
};

template <class Bridge>
struct Row {
    const char* name;
    // Name the activity has to receive, which can differ from the bridge's: GetSmDeviceId arrives
    // as getSmDeviceId. Answers and errors are scripted under this name too.
    const char* activityMethod;
    JavaType returns;
    Args args;
    // Runs the bridge method and turns its result into a JavaValue: a void method or a missing
    // text gives null, while a present text stays a string even when it is empty.
    std::function<JavaValue(Bridge&, const Text&)> call;
};

JavaValue FromText(const Text& t) {
    return t ? JavaValue(*t) : JavaValue(nullptr);
}

// For a null text, One gives a list holding one null while OneOrNone gives an empty list. For an
// empty text both give a list holding that empty string, because the choice rests on presence and
// not on length.
std::vector<JavaValue> ExpectedArgs(Args args, const Text& json) {
    switch (args) {
        case Args::None:
            return {};
        case Args::One:
            return {FromText(json)};
        case Args::OneOrNone:
            return json ? std::vector<JavaValue>{*json} : std::vector<JavaValue>{};
        case Args::TextFirst:
            return {std::string("first"), FromText(json)};
        case Args::BoolFirst:
            return {true, FromText(json)};
    }
    return {};
}

// An answer of the row's kind that no default could be mistaken for.
JavaValue SampleAnswer(JavaType returns, const std::string& method) {
    switch (returns) {
        case JavaType::Boolean:
            return true;
        case JavaType::Int:
            return int32_t{-12345};
        case JavaType::String:
            return "answer of " + method;
        default:
            return nullptr;
    }
}

// The result a row must give when the platform is not Android. A text is empty here rather than
// null, unlike a null String answered on Android, which comes back as null.
JavaValue Default(JavaType returns) {
    switch (returns) {
        case JavaType::Boolean:
            return false;
        case JavaType::Int:
            return int32_t{0};
        case JavaType::String:
            return std::string();
        default:
            return nullptr;
    }
}

// The lambda is generic in the bridge, so one macro serves both tables; storing it in a Row fixes
// the type. The null it returns stands for the result of a void method.
#define VOID_ROW(M)                           \
    [](auto& b, const Text& j) -> JavaValue { \
        b.M(j);                               \
        return nullptr;                       \
    }
#define VALUE_ROW(M) [](auto& b, const Text& j) -> JavaValue { return b.M(j); }
#define TEXT_ROW(M) [](auto& b, const Text& j) -> JavaValue { return FromText(b.M(j)); }
#define NOARG_TEXT_ROW(M) [](auto& b, const Text&) -> JavaValue { return FromText(b.M()); }

using Local = LocalVornToPlatform;
using Game = Qel::SDK::VornToPlatform;

// Similar methods can follow different argument rules: with a null text, Login calls the activity
// with no arguments, while Pay passes the null on as its one argument.
const std::vector<Row<Local>> kLocalRows = {
    {"getIsInitMainSdk", "getIsInitMainSdk", JavaType::Boolean, Args::One, VALUE_ROW(getIsInitMainSdk)},
    {"InitOnCreate", "InitOnCreate", JavaType::Boolean, Args::One, VALUE_ROW(InitOnCreate)},
    {"Init", "Init", JavaType::Boolean, Args::One, VALUE_ROW(Init)},
    {"Login", "Login", JavaType::Void, Args::OneOrNone, VOID_ROW(Login)},
    {"Logout", "Logout", JavaType::Void, Args::OneOrNone, VOID_ROW(Logout)},
    {"Pay", "Pay", JavaType::Void, Args::One, VOID_ROW(Pay)},
    {"GetDeviceId", "GetDeviceId", JavaType::String, Args::None, NOARG_TEXT_ROW(GetDeviceId)},
    {"GetSmDeviceId", "getSmDeviceId", JavaType::String, Args::None, NOARG_TEXT_ROW(GetSmDeviceId)},
    {"GetChannelId", "getChannelId", JavaType::String, Args::None, NOARG_TEXT_ROW(GetChannelId)},
    {"get_system_model", "getSystemModel", JavaType::String, Args::OneOrNone, TEXT_ROW(get_system_model)},
    {"SubmitRoleInfo", "SubmitRoleInfo", JavaType::Void, Args::One, VOID_ROW(SubmitRoleInfo)},
    {"common_analytics", "common_analytics", JavaType::Void, Args::One, VOID_ROW(common_analytics)},
    {"CommonInterface", "CommonInterface", JavaType::String, Args::One, TEXT_ROW(CommonInterface)},
    {"PlayAd", "PlayAd", JavaType::Void, Args::One, VOID_ROW(PlayAd)},
};

// Some names differ by more than spelling: showBanner has to reach createAndloadBanner, and
// get_device_id_by_sdk has to reach getDeviceID. destroyBanner has no row because it makes no
// activity call; it has a test of its own.
const std::vector<Row<Game>> kGameRows = {
    {"init_sdk", "init_sdk", JavaType::Void, Args::One, VOID_ROW(init_sdk)},
    {"get_uuid", "get_uuid", JavaType::String, Args::None, NOARG_TEXT_ROW(get_uuid)},
    {"analytics_event", "analytics_event", JavaType::Void, Args::TextFirst,
     [](Game& b, const Text& j) -> JavaValue {
         // The fixed text must equal the one ExpectedArgs puts in front for TextFirst; the second
         // argument is what varies with the input.
         b.analytics_event("first", j);
         return nullptr;
     }},
    {"is_platform_login", "is_platform_login", JavaType::Boolean, Args::OneOrNone,
     VALUE_ROW(is_platform_login)},
    {"login", "login", JavaType::Void, Args::OneOrNone, VOID_ROW(login)},
    {"logout", "logout", JavaType::Void, Args::OneOrNone, VOID_ROW(logout)},
    {"exit", "exit", JavaType::Void, Args::OneOrNone, VOID_ROW(exit)},
    {"set_server_info", "setServerInfo", JavaType::Void, Args::One, VOID_ROW(set_server_info)},
    {"set_role_info", "setRoleInfo", JavaType::Void, Args::One, VOID_ROW(set_role_info)},
    {"set_game_role_info", "setGameRoleInfo", JavaType::Void, Args::BoolFirst,
     [](Game& b, const Text& j) -> JavaValue {
         b.set_game_role_info(true, j);
         return nullptr;
     }},
    {"pay", "pay", JavaType::Void, Args::One, VOID_ROW(pay)},
    {"get_channel_id", "getChannelId", JavaType::Int, Args::OneOrNone, VALUE_ROW(get_channel_id)},
    {"upload_node", "uploadNode", JavaType::Void, Args::TextFirst,
     [](Game& b, const Text& j) -> JavaValue {
         b.upload_node("first", j);
         return nullptr;
     }},
    {"get_device_id_by_sdk", "getDeviceID", JavaType::String, Args::OneOrNone,
     TEXT_ROW(get_device_id_by_sdk)},
    {"get_extras_config", "getExtrasConfig", JavaType::String, Args::One, TEXT_ROW(get_extras_config)},
    {"on_share_info", "onShareInfo", JavaType::Void, Args::One, VOID_ROW(on_share_info)},
    {"verify_real_name", "verifyRealName", JavaType::Void, Args::OneOrNone, VOID_ROW(verify_real_name)},
    {"showReward", "showReward", JavaType::Void, Args::OneOrNone, VOID_ROW(showReward)},
    {"showBanner", "createAndloadBanner", JavaType::Void, Args::OneOrNone, VOID_ROW(showBanner)},
    {"get_device_uuid", "getAndroidId", JavaType::String, Args::OneOrNone, TEXT_ROW(get_device_uuid)},
    {"get_system_model", "getSystemModel", JavaType::String, Args::OneOrNone, TEXT_ROW(get_system_model)},
    {"get_system_device", "getSystemDevice", JavaType::String, Args::OneOrNone, TEXT_ROW(get_system_device)},
    {"get_device_brand", "getDeviceBrand", JavaType::String, Args::OneOrNone, TEXT_ROW(get_device_brand)},
    {"get_device_boand", "getDeviceBoand", JavaType::String, Args::OneOrNone, TEXT_ROW(get_device_boand)},
    {"get_device_manufacturer", "getDeviceManufacturer", JavaType::String, Args::OneOrNone,
     TEXT_ROW(get_device_manufacturer)},
};

// Platform, screen, keyboard setting and current activity are changed through static calls and
// would outlive a test, so they are set anew before each test and reset after it.
class ActivityBridgeTest : public ::testing::Test {
protected:
    // Goes through the virtual Fresh, so a derived fixture's scene is built as well. SetUp runs
    // after construction, when the call already reaches the override.
    void SetUp() override { Fresh(); }
    void TearDown() override {
        AndroidBridge::Reset();
        Application::Reset();
        Screen::Reset();
        SoftKeyboard::SetHideInput(false);
        Engine::Reset();
    }
    // A new scene with both bridges on one object, a new scripted activity, on Android.
    virtual void Fresh() {
        Engine::Reset();  // resets the log and the application too
        Log::SetEcho(false);
        // Fresh also runs several times inside one test, and lines left from the previous round
        // would spoil the count of errors.
        errors.clear();
        VornTest::CaptureLog(errors, {LogType::Error});
        // Must follow Engine::Reset, which would undo it. On Desktop and iOS the bridges give
        // defaults and the activity sees no calls.
        Application::SetPlatform(PlatformKind::Android);
        Screen::Reset();
        SoftKeyboard::SetHideInput(false);
        activity = std::make_shared<ScriptedActivity>();
        AndroidBridge::SetCurrentActivity(activity);
        SceneObject* holder = SceneObject::Create("platform");
        local = holder->AddComponent<Local>();
        game = holder->AddComponent<Game>();
    }

    // Every row: the call's method, arguments and result kind as the activity sees them, the
    // answer handed back as given, and each reference released.
    template <class Bridge>
    void CheckRows(Bridge& bridge, const std::vector<Row<Bridge>>& rows) {
        int live = AndroidBridge::liveReferences();
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            JavaValue answer = SampleAnswer(row.returns, row.activityMethod);
            activity->SetAnswer(row.activityMethod, answer);
            // Empty and missing are tried separately because OneOrNone must still pass an empty
            // text as an argument and leave out just a missing one.
            std::vector<Text> inputs = {Text("{\"k\":1}"), Text(""), std::nullopt};
            for (const Text& json : inputs) {
                if (row.args == Args::None && json != inputs[0]) continue;
                activity->ClearCalls();
                JavaValue result = row.call(bridge, json);
                // An ASSERT, because the code below reads element 0, which does not exist if the
                // bridge made no call.
                ASSERT_EQ(activity->calls().size(), 1u);
                const auto& call = activity->calls()[0];
                EXPECT_EQ(call.method, row.activityMethod);
                EXPECT_EQ(call.args, ExpectedArgs(row.args, json)) << (json ? *json : "null");
                EXPECT_EQ(call.returns, row.returns);
                EXPECT_EQ(result, answer);
                EXPECT_EQ(AndroidBridge::liveReferences(), live);
            }
            if (row.returns == JavaType::String) {  // a null String comes back as null
                activity->SetAnswer(row.activityMethod, nullptr);
                EXPECT_EQ(row.call(bridge, Text("x")), JavaValue(nullptr));
            }
        }
    }

    // Off Android a row must give its default without touching the activity. An error is scripted
    // under each activity name, so a call that slipped through would throw. The call list is not
    // cleared here, so the caller must not have made activity calls earlier in the same test.
    template <class Bridge>
    void CheckDefaults(Bridge& bridge, const std::vector<Row<Bridge>>& rows) {
        for (const auto& row : rows) {
            activity->SetError(row.activityMethod, "must not be called");
            for (const Text& json : {Text("{}"), Text()})
                EXPECT_EQ(row.call(bridge, json), Default(row.returns)) << row.name;
        }
        EXPECT_TRUE(activity->calls().empty());
        EXPECT_EQ(AndroidBridge::liveReferences(), 0);
    }

    // An error scripted in the activity has to pass through the bridge with its type and text
    // unchanged. Another exception type is not caught here and fails the test.
    template <class Bridge>
    void CheckRaises(Bridge& bridge, const std::vector<Row<Bridge>>& rows) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            activity->SetError(row.activityMethod,
                               std::string("java.lang.IllegalStateException: ") + row.name);
            activity->ClearCalls();
            try {
                row.call(bridge, Text("{}"));
                ADD_FAILURE() << "no error";
            } catch (const JavaException& e) {
                EXPECT_EQ(std::string(e.what()), std::string("java.lang.IllegalStateException: ") + row.name);
            }
            // A call that throws is still recorded, so exactly one entry shows that the bridge
            // neither skipped the call nor tried it again.
            EXPECT_EQ(activity->calls().size(), 1u);
            EXPECT_EQ(AndroidBridge::liveReferences(), 0);
        }
    }

    std::shared_ptr<ScriptedActivity> activity;
    // The fixture does not delete the two bridges. Fresh resets the engine and fetches both
    // pointers again, so a copy taken before a Fresh must not be used after it.
    Local* local = nullptr;
    Game* game = nullptr;
    std::vector<std::string> errors;
};

TEST_F(ActivityBridgeTest, LauncherBridgeCallsEveryMethodAsItsTableSays) {
    CheckRows(*local, kLocalRows);
}

TEST_F(ActivityBridgeTest, GameBridgeCallsEveryMethodAsItsTableSays) {
    CheckRows(*game, kGameRows);
}

TEST_F(ActivityBridgeTest, OffAndroidNothingReachesTheActivity) {
    for (PlatformKind p : {PlatformKind::Desktop, PlatformKind::Ios}) {
        Application::SetPlatform(p);
        CheckDefaults(*local, kLocalRows);
        CheckDefaults(*game, kGameRows);
        game->destroyBanner("{}");
        EXPECT_EQ(local->CommonInterface("get_init_state"), Text(""));
    }
}

TEST_F(ActivityBridgeTest, ErrorsOfTheActivityReachTheCaller) {
    CheckRaises(*local, kLocalRows);
    CheckRaises(*game, kGameRows);
}

TEST_F(ActivityBridgeTest, MissingActivityOrMethodReachesTheCaller) {
    // A method the activity does not have.
    EXPECT_THROW(local->Init("{}"), JavaException);
    // The activity method answers with another kind than the call asks for.
    activity->SetAnswer("getChannelId", int32_t{7});
    // Both bridges call getChannelId on the activity, but this one asks for an integer and the
    // launcher bridge for a text. The scripted 7 therefore suits this call and must be refused in
    // the next.
    EXPECT_EQ(game->get_channel_id(std::nullopt), 7);
    EXPECT_THROW(local->GetChannelId(), JavaException);
    AndroidBridge::SetCurrentActivity(nullptr);
    EXPECT_THROW(local->Login(std::nullopt), JavaException);
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
}

TEST_F(ActivityBridgeTest, DestroyBannerTakesTheActivityAndCallsNothing) {
    game->destroyBanner("{}");
    game->destroyBanner(std::nullopt);
    EXPECT_TRUE(activity->calls().empty());
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
    AndroidBridge::SetCurrentActivity(nullptr);
    // Without a current activity this call has to stay quiet, although Login throws in the same
    // state.
    EXPECT_NO_THROW(game->destroyBanner("{}"));
}

// ---- Keyboard height ---------------------------------------------------------------------

class KeyboardHeightTest : public ActivityBridgeTest {
protected:
    // The base runs first because it resets the engine and the screen; a height, density or canvas
    // set before it would be lost.
    void Fresh() override {
        ActivityBridgeTest::Fresh();
        Screen::SetHeight(2400);
        Screen::SetDpi(420.9f);
        SceneObject* canvas = SceneObject::Create("base_canvas");
        scaler = canvas->AddComponent<UiScaler>();
        scaler->designResolution = {750, 1334};
        // With the values below, 1500 visible less 150 for the input line leaves 1350, and the
        // screen's 2400 less 1350 gives 1050 hidden.
        activity->SetVisibleFrameHeight(1500);
        activity->SetSoftInputDialog(true);
        activity->SetDecorViewHeight(150);
    }
    struct Result {
        int32_t height, arg1, arg2, arg3, arg4;
    };
    Result Measure() {
        // The start values differ from each other, so an argument that was not written can be
        // recognised: -2 and -3 still standing means that the middle two were left alone.
        Result r{0, -1, -2, -3, -4};
        r.height = local->GetKeyboardHeight(r.arg1, r.arg2, r.arg3, r.arg4);
        return r;
    }
    UiScaler* scaler = nullptr;
};

TEST_F(KeyboardHeightTest, CombinesTheHiddenHeightAndTheInputLine) {
    Result r = Measure();
    EXPECT_EQ(r.height, 583);  // 1334 * 1050 / 2400 = 583.625
    EXPECT_EQ(r.arg1, 2400);
    EXPECT_EQ(r.arg2, 1350);
    EXPECT_EQ(r.arg3, 1050);
    EXPECT_EQ(r.arg4, 420);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
}

// Zero comes about in two ways: a state without a keyboard, which is silent, and an error during
// the dialog lookups, which the bridge catches and logs once. In both, the screen height and the
// density are still written, even off Android.
TEST_F(KeyboardHeightTest, NoKeyboardGivesZeroAndLeavesTheMiddleArguments) {
    struct Case {
        const char* name;
        // The lambdas reach the activity through the fixture, so they act on the one made by the
        // latest Fresh and must run after it.
        std::function<void()> arrange;
        bool logsError;
    } cases[] = {
        {"no soft-input dialog", [&] { activity->SetSoftInputDialog(false); }, false},
        {"input line hidden", [&] { SoftKeyboard::SetHideInput(true); }, false},
        {"no decor view", [&] { activity->SetDecorViewHeight(std::nullopt); }, false},
        {"window lookup fails",
         [&] {
             // This throw happens once the dialog has been reached, so it ends in a log line and a
             // zero. Failures before the dialog go to the caller instead, as
             // LookupsBeforeTheDialogReachTheCaller checks.
             activity->softInputDialog()->SetMethod(
                 "getWindow", [](const std::vector<JavaValue>&) -> JavaValue {
                     throw JavaException("java.lang.IllegalStateException: no window");
                 });
         },
         true},
        {"decor height fails",
         [&] {
             activity->decorView()->SetMethod("getHeight", [](const std::vector<JavaValue>&) -> JavaValue {
                 throw JavaException("java.lang.IllegalStateException: detached");
             });
         },
         true},
        {"off android", [&] { Application::SetPlatform(PlatformKind::Desktop); }, false},
    };
    for (const auto& c : cases) {
        Fresh();
        c.arrange();
        Result r = Measure();
        EXPECT_EQ(r.height, 0) << c.name;
        EXPECT_EQ(r.arg1, 2400) << c.name;
        EXPECT_EQ(r.arg4, 420) << c.name;
        EXPECT_EQ(r.arg2, -2) << c.name;
        EXPECT_EQ(r.arg3, -3) << c.name;
        EXPECT_EQ(errors.size(), c.logsError ? 1u : 0u) << c.name;
        EXPECT_EQ(AndroidBridge::liveReferences(), 0) << c.name;
    }
}

TEST_F(KeyboardHeightTest, NoIntegerFromAZeroScreenOrAnInfiniteResult) {
    Screen::SetHeight(0);
    Result r = Measure();
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(r.arg3, 150 - 1500);  // still computed: only the division is skipped
    Screen::SetHeight(2400);
    // 3e38 times 1050 is far beyond the largest float, about 3.4e38, and infinity divided by 2400
    // stays infinite, so the result has to be 0.
    scaler->designResolution.y = 3e38f;  // the product overflows to infinity
    EXPECT_EQ(Measure().height, 0);
    // The dots per inch truncate toward zero; a value with no 32-bit integer gives 0.
    struct Dpi {
        // Floats lie 128 apart just below 2^31, so after 2147483520 comes 2147483648, one more
        // than the largest 32-bit integer. On the negative side -2147483648 itself still fits, and
        // the next float, 256 further down, does not.
        float dpi;
        int32_t arg4;
    } dpis[] = {
        {420.9f, 420},
        {-0.9f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, 0},
        {-2147483648.0f, std::numeric_limits<int32_t>::min()},
        {-2147483904.0f, 0},  // the next float below -2^31
    };
    for (const auto& d : dpis) {
        // The scaler still holds the overflowing design height here; the density has to be written
        // regardless of it.
        Screen::SetDpi(d.dpi);
        EXPECT_EQ(Measure().arg4, d.arg4) << d.dpi;
    }
}

TEST_F(KeyboardHeightTest, LookupsBeforeTheDialogReachTheCaller) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"no activity", [] { AndroidBridge::SetCurrentActivity(nullptr); }},
        {"no player view",
         [&] {
             activity->player()->SetMethod("getView",
                                           [](const std::vector<JavaValue>&) { return JavaValue(nullptr); });
         }},
        {"no base_canvas", [] { Object::DestroyAtOnce(SceneObject::Find("base_canvas")); }},
        {"no canvas scaler", [&] { Object::DestroyAtOnce(scaler); }},
    };
    for (const auto& c : cases) {
        Fresh();
        c.arrange();
        // The exception type is left open, since a missing activity and a missing scene object
        // fail in different places.
        EXPECT_ANY_THROW(Measure()) << c.name;
        EXPECT_TRUE(errors.empty()) << c.name;
        EXPECT_EQ(AndroidBridge::liveReferences(), 0) << c.name;
    }
}

// ---- The scripted activity's file form ----------------------------------------------------

TEST(ScriptedActivityFile, AnswersAndKeyboardFromJson) {
    // The kind of each JSON value sets the kind of the answer: true a boolean, 7 an integer, text
    // a string, null the result of a void method, and an object with "error" a thrown
    // JavaException.
    auto activity = ScriptedActivity::FromJson(R"({
        "answers": {"Init": true, "GetDeviceId": "d-1", "getChannelId": 7, "Login": null,
                    "Pay": {"error": "payment refused"}},
        "keyboard": {"visibleFrameHeight": 1500, "softInputDialog": true, "decorViewHeight": 150}})");
    EXPECT_EQ(activity->Invoke("Init", {}, JavaType::Boolean), JavaValue(true));
    EXPECT_EQ(activity->Invoke("GetDeviceId", {}, JavaType::String), JavaValue(std::string("d-1")));
    EXPECT_EQ(activity->Invoke("getChannelId", {}, JavaType::Int), JavaValue(int32_t{7}));
    EXPECT_EQ(activity->Invoke("Login", {}, JavaType::Void), JavaValue(nullptr));
    EXPECT_THROW(activity->Invoke("Pay", {}, JavaType::Void), JavaException);
    // The refused Pay counts too: four answered calls and one that threw.
    EXPECT_EQ(activity->calls().size(), 5u);
    EXPECT_EQ(activity->player()->GetField(AndroidBridge::kSoftInputDialogField, JavaType::Object),
              JavaValue(JavaRef(activity->softInputDialog())));

    // In order: no text, a list at the top, a fraction, a list as an answer, an error that is no
    // string, an unknown key, a height given as text, and 4294967296, which is 2^32 and would
    // become 0 if cut to 32 bits.
    for (const char* bad :
         {"", "[]", R"({"answers": {"x": 1.5}})", R"({"answers": {"x": [1]}})",
          R"({"answers": {"x": {"error": 3}}})", R"({"answerz": {}})",
          R"({"keyboard": {"visibleFrameHeight": "tall"}})", R"({"answers": {"x": 4294967296}})"})
        EXPECT_THROW(ScriptedActivity::FromJson(bad), std::runtime_error) << bad;
    // Nesting this deep once overflowed the stack while the file was parsed.
    const size_t depth = 1'000'000;
    // The brackets are balanced, so the parser meets a million open lists rather than a cut-off
    // text, and the refusal has to arrive as an exception with the process still running.
    EXPECT_THROW(ScriptedActivity::FromJson("{\"answers\": " + std::string(depth, '[') +
                                            std::string(depth, ']') + "}"),
                 std::runtime_error);
    EXPECT_THROW(ScriptedActivity::LoadFile("/nonexistent/activity.json"), std::runtime_error);
}

}  // namespace
