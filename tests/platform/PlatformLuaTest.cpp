// The platform folder as the scripts call it: Skynet.Crypt with byte arrays as Lua strings, the
// activity bridges on a scene object, and the socket client's surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScriptedActivity.h"
#include "engine/SoftKeyboard.h"
#include "engine/UiScaler.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "platform/LocalVornToPlatform.h"
#include "platform/PlatformBindings.h"
#include "platform/SocketClient.h"
#include "platform/VornToPlatform.h"

using namespace VornEngine;

namespace {

// Helpers every chunk may use: hex of a string, and an assertion that names what differs.
constexpr const char* kPrelude = R"(
Crypt = host.Skynet.Crypt
function hex(s) return Crypt.HexEncode(s) end
function unhex(s) return Crypt.HexDecode(s) end
function eq(got, want, what)
    if got ~= want then error((what or "value") .. ": got " .. tostring(got) .. ", want " .. tostring(want), 2) end
end
function fails(want, f, ...)
    local ok, err = pcall(f, ...)
    if ok then error("no error, want " .. want, 2) end
    if not string.find(tostring(err), want, 1, true) then error("error " .. tostring(err) .. ", want " .. want, 2) end
end
function u64(n) return string.pack("<I8", n) end
)";

// Gives each test a fresh engine and its own Lua state with the engine bindings, the platform
// bindings and the prelude loaded. Tests hand C++ objects in through SetGlobal, then run chunks
// that check themselves through Run.
class PlatformLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        lua = std::make_unique<Lua::LuaState>();
        Lua::BindEngine(*lua);
        RegisterPlatformBindings(*lua);
        // Comes last because the prelude reads host.Skynet.Crypt as it runs, so the bindings must
        // be in place by then.
        lua->DoString(kPrelude, "prelude");
    }
    void TearDown() override {
        // The state closes before the resets, while the engine objects that SetGlobal put into it
        // are still there.
        lua.reset();
        // The activity and the screen values are set through static calls, so they would otherwise
        // carry over into the next test.
        AndroidBridge::Reset();
        Screen::Reset();
        Engine::Reset();
    }
    // A failed eq, fails or assert raises a Lua error, which ends the chunk, so the checks after
    // the first failure in a chunk do not run.
    void Run(const char* code) {
        try {
            lua->DoString(code, "test");
        } catch (const Lua::LuaError& e) {
            // The failure is not fatal: the C++ checks that follow Run in the test still execute.
            ADD_FAILURE() << e.what();
        }
    }
    // The pointer goes to Lua under its static type T. lua_setglobal pops the pushed value, which
    // leaves the stack as it was.
    template <class T>
    void SetGlobal(const char* name, T* object) {
        Lua::Push(*lua, object);
        lua_setglobal(*lua, name);
    }
    std::unique_ptr<Lua::LuaState> lua;
};

// Padding adds one to eight bytes, so a text that already fills its blocks grows by a whole one: 8
// bytes become 16, 7 become 8, 100 become 104. Only the first block of the 8-byte case can
// therefore be compared with the standard vector.
TEST_F(PlatformLuaTest, DesAsTheScriptsCallIt) {
    // Texts ending in byte 128 must keep it when the padding is removed. The 9-byte key comes with
    // a 7-byte crypt text, and the key is what gets reported, so its size is checked first.
    // Cutting the crypt text of "12345678" to 8 bytes leaves a block of pure text without padding,
    // which must be refused. The output size is measured against the crypt text: 16 bytes are
    // needed although the plaintext has 8.
    Run(R"(
        local key = unhex("133457799bbcdff1")
        local c = Crypt.DesEncode(key, unhex("0123456789abcdef"))
        eq(#c, 16, "length")
        eq(hex(c:sub(1, 8)), "85e813540f0ab405", "standard block")
        eq(Crypt.DesDecode(key, c), unhex("0123456789abcdef"), "round trip")
        for _, t in ipairs({"", "a", "1234567", "12345678", "\0\0\0\128", "tail\128", string.rep("x", 100)}) do
            local e = Crypt.DesEncode(key, t)
            eq(#e, #t - #t % 8 + 8, "size of " .. #t)
            eq(Crypt.DesDecode(key, e), t, "round trip of " .. #t)
        end
        -- the three-argument form: only the length reaches the script
        local out = string.rep("\255", 24)
        eq(Crypt.DesDecode(key, Crypt.DesEncode(key, "hello"), out), 5, "plaintext length")
        eq(out, string.rep("\255", 24), "the script's string")
        fails("Invalid key size 9, need 8 bytes", Crypt.DesDecode, string.rep("k", 9), "1234567")
        fails("Invalid key size 7, need 8 bytes", Crypt.DesEncode, "1234567", "x")
        fails("Invalid des crypt text length 7", Crypt.DesDecode, key, "1234567")
        fails("Invalid des crypt text length 0", Crypt.DesDecode, key, "")
        fails("Invalid des crypt text", Crypt.DesDecode, key, Crypt.DesEncode(key, "12345678"):sub(1, 8))
        fails("Invalid output size 8, need 16 bytes", Crypt.DesDecode, key, Crypt.DesEncode(key, "12345678"), "12345678")
    )");
}

// Keys and results are 8-byte little-endian strings, as u64 packs them. The generator is 5: 5^1
// reads 05 00 and so on, 5^2 is 25, and 25^3 is 15625.
TEST_F(PlatformLuaTest, HandshakeValuesAsTheScriptsCallThem) {
    // Both sides reach the same secret because (5^b)^a equals (5^a)^b; DHSecret takes the other
    // side's public value first and the own key second. The _str variants turn text into ASCII
    // bytes first: the two UTF-8 bytes 195 169 are one character and become one question mark, so
    // a 9-byte Lua string yields a valid 8-byte value. HMAC_HASH puts the hashed text first and
    // the key second, and that order matters because HMAC64 is not symmetric.
    Run(R"(
        eq(hex(Crypt.HashKey("")), "05150000a7c6674e", "HashKey of nothing")
        eq(hex(Crypt.DHExchange(u64(1))), "0500000000000000", "G^1")
        eq(string.unpack("<I8", Crypt.DHExchange(u64(2))), 25, "G^2")
        eq(string.unpack("<I8", Crypt.DHSecret(u64(25), u64(3))), 15625, "25^3")
        fails("Can't be 0", Crypt.DHExchange, u64(0))
        fails("Invalid dh uint64 key", Crypt.DHExchange, "1234567")
        fails("Invalid uint64 x", Crypt.DHSecret, "123456789", "1234567")
        fails("Invalid uint64 y", Crypt.DHSecret, u64(2), "1234567")

        -- a two-sided exchange with random keys
        local a, b = Crypt.RandomKey(), Crypt.RandomKey()
        eq(#a, 8, "key size")
        eq(Crypt.DHSecret(Crypt.DHExchange(b), a), Crypt.DHSecret(Crypt.DHExchange(a), b), "shared secret")
        eq(Crypt.DHSecret_str("\25\0\0\0\0\0\0\0", "\3\0\0\0\0\0\0\0"), u64(15625), "text variant")

        -- HMAC64_MD5 is the MD5 of x, y, x, y, x, y folded in half
        local x, y = "12345678", "abcdefgh"
        local m = Crypt.MD5(x .. y .. x .. y .. x .. y)
        local folded = {}
        for i = 1, 8 do folded[i] = string.char(m:byte(i) ~ m:byte(i + 8)) end
        eq(Crypt.HMAC64_MD5(x, y), table.concat(folded), "folded MD5")
        eq(Crypt.HMAC64_str(x, y), Crypt.HMAC64(x, y), "text variant")
        eq(Crypt.HMAC64_str("1234567\195\169", y), Crypt.HMAC64("1234567?", y), "ASCII question mark")
        assert(Crypt.HMAC64(x, y) ~= Crypt.HMAC64(y, x), "HMAC64 is not symmetric")
        eq(Crypt.HMAC_HASH(x, "text"), Crypt.HMAC64(Crypt.HashKey("text"), x), "HMAC_HASH")
        fails("Invalid uint64 x", Crypt.HMAC64, "123456789", y)
        fails("Invalid uint64 y", Crypt.HMAC64, x, "1234567")
        fails("Invalid uint64 key", Crypt.HMAC_HASH, "1234567", "text")
    )");
}

// The zero and 255 bytes in the samples show that strings cross the binding by length and as raw
// bytes, not as C strings or text.
TEST_F(PlatformLuaTest, DigestsAndTextFormsAsTheScriptsCallThem) {
    // The range form of MD5 takes a zero-based offset and a count, unlike Lua's own string
    // functions: 2, 3 on "xxabcyy" selects "abc", while 2, 5 on "abc" runs past the end and raises
    // an error. HexDecode drops an unpaired last character, so "0aF" gives the single byte 10, but
    // a pair that is not hex is an error.
    Run(R"(
        eq(hex(Crypt.MD5("abc")), "900150983cd24fb0d6963f7d28e17f72", "RFC 1321")
        eq(hex(Crypt.MD5("xxabcyy", 2, 3)), "900150983cd24fb0d6963f7d28e17f72", "MD5 of a range")
        assert(not pcall(Crypt.MD5, "abc", 2, 5), "range outside the data")
        eq(hex(Crypt.SHA1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d", "FIPS 180-1")
        eq(hex(Crypt.HMAC_MD5("Jefe", "what do ya want for nothing?")), "750c783e6ab0b503eaa86e310a5db738", "RFC 2202")
        eq(hex(Crypt.HMAC_SHA1("Jefe", "what do ya want for nothing?")), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79", "RFC 2202")
        eq(Crypt.Base64Encode("foobar\0\255"), "Zm9vYmFyAP8=", "Base64")
        eq(Crypt.Base64Decode("Zm9vYmFyAP8="), "foobar\0\255", "Base64 back")
        assert(not pcall(Crypt.Base64Decode, "Zm9v!"), "malformed Base64")
        eq(Crypt.HexEncode("\10\255"), "0aff", "hex")
        eq(Crypt.HexDecode("0aF"), "\10", "unpaired last character")
        assert(not pcall(Crypt.HexDecode, "zz"), "non-hex pair")
    )");
}

TEST_F(PlatformLuaTest, BridgesAsTheScriptsCallThem) {
    auto activity = std::make_shared<ScriptedActivity>();
    AndroidBridge::SetCurrentActivity(activity);
    activity->SetAnswer("Login", nullptr);
    activity->SetAnswer("Pay", nullptr);
    activity->SetAnswer("CommonInterface", std::string("isinit"));
    activity->SetAnswer("getChannelId", int32_t{42});
    activity->SetAnswer("getExtrasConfig", nullptr);
    activity->SetAnswer("setGameRoleInfo", nullptr);
    activity->SetError("PlayAd", "java.lang.IllegalStateException: no advert");
    // These numbers lead to the keyboard values expected further down: 1500 - 150 = 1350 visible,
    // 2400 - 1350 = 1050 covered, and 1050 / 2400 * 1334 = 583.6, cut to 583 in design units.
    activity->SetVisibleFrameHeight(1500);
    activity->SetSoftInputDialog(true);
    activity->SetDecorViewHeight(150);
    Screen::SetHeight(2400);
    Screen::SetDpi(420);
    SceneObject::Create("base_canvas")->AddComponent<UiScaler>()->designResolution = {750, 1334};
    SceneObject* holder = SceneObject::Create("platform");
    SetGlobal("launcherBridge", holder->AddComponent<LocalVornToPlatform>());
    SetGlobal("gameBridge", holder->AddComponent<Qel::SDK::VornToPlatform>());

    // Off Android the bridges answer with plain defaults although the activity has answers ready.
    // The four extra results of GetKeyboardHeight are its by-reference arguments: the first and
    // last are filled from Screen, the middle two come back as passed.
    Application::SetPlatform(PlatformKind::Desktop);
    Run(R"(
        eq(launcherBridge:CommonInterface("get_init_state"), "", "off android")
        eq(launcherBridge:Init("{}"), false, "off android")
        eq(gameBridge:get_channel_id(nil), 0, "off android")
        local h, a1, a2, a3, a4 = launcherBridge:GetKeyboardHeight(-1, -2, -3, -4)
        eq(h, 0) eq(a1, 2400) eq(a2, -2) eq(a3, -3) eq(a4, 420)
    )");
    EXPECT_TRUE(activity->calls().empty());

    Application::SetPlatform(PlatformKind::Android);
    // PlayAd is passed as function and self separately because fails hands both to pcall. A null
    // String arrives as nil, not as an empty string.
    Run(R"(
        launcherBridge:Login(nil)
        launcherBridge:Pay(nil)
        eq(launcherBridge:CommonInterface("get_init_state"), "isinit", "command channel")
        eq(gameBridge:get_channel_id("{}"), 42, "int answer")
        eq(gameBridge:get_extras_config("k"), nil, "a null String")
        gameBridge:set_game_role_info(true, "t")
        fails("java.lang.IllegalStateException: no advert", launcherBridge.PlayAd, launcherBridge, "{}")
        local h, a1, a2, a3, a4 = launcherBridge:GetKeyboardHeight(0, 0, 0, 0)
        eq(h, 583) eq(a1, 2400) eq(a2, 1350) eq(a3, 1050) eq(a4, 420)
    )");
    const auto& calls = activity->calls();
    // Matches the seven script calls from Login to PlayAd. It is an ASSERT because the lines below
    // index into the list.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].method, "Login");
    // Login drops its argument, whereas Pay forwards nil as a Java null.
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].method, "Pay");
    EXPECT_EQ(calls[1].args, std::vector<JavaValue>{nullptr});
    EXPECT_EQ(calls[5].args, (std::vector<JavaValue>{true, std::string("t")}));
    // Holds after the call that ended in a Java exception too, so the error path must release its
    // references as well.
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
}

TEST_F(PlatformLuaTest, SocketClientSurface) {
    SetGlobal("client", SceneObject::Create("socket")->AddComponent<SocketClient>());
    // One frame lets the component start before the script uses it.
    Engine::Get().Step(1.0f / 60);
    Run(R"(
        eq(client.developmentPort, 8002, "default port")
        client.developmentHost = "127.0.0.1"
        client:Send()  -- not connected: nothing happens
        assert(not pcall(client.Connect, client, "not an address", 1), "a host that is not numeric")
    )");
}

}  // namespace
