// The base library's types as the scripts see them, under "Vorn.": the root object's helpers,
// addresses, the list of 32-bit integers, the one-string callback and the date-and-time value.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/IntList.h"
#include "engine/StringCallback.h"
#include "engine/Uri.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

struct RootObject {};

DateTime Checked(std::optional<DateTime> value) {
    if (!value) throw std::out_of_range("the date and time is outside the calendar's range");
    return *value;
}

std::string DateText(const DateTime& d) {
    return d.ToString();
}

}  // namespace

void BindBaseLibrary(lua_State* L) {
    Class<RootObject>(L, "Vorn.Object")
        .function("Equals",
                  [](RawState s) {
                      lua_pushboolean(s.L, lua_compare(s.L, 1, 2, LUA_OPEQ));
                      return 1;
                  })
        // The same host object (or the same Lua value) on both sides.
        .function("ReferenceEquals",
                  [](RawState s) {
                      Box* a = ToBox(s.L, 1);
                      Box* b = ToBox(s.L, 2);
                      lua_pushboolean(s.L, a && b ? a->get() == b->get() : lua_rawequal(s.L, 1, 2));
                      return 1;
                  })
        .function("ToString", [](RawState s) {
            luaL_tolstring(s.L, 1, nullptr);
            return 1;
        });

    Class<Uri>(L, "Vorn.Uri")
        .function("New",
                  [](std::string text) {
                      std::shared_ptr<Uri> uri = Uri::Parse(text);
                      if (!uri) throw std::invalid_argument("not an absolute address: " + text);
                      return uri;
                  })
        .function("TryCreate", [](std::string text) { return Uri::Parse(text); })
        .function("EscapeDataString", [](std::string text) { return Uri::EscapeDataString(text); })
        .function("UnescapeDataString", [](std::string text) { return Uri::UnescapeDataString(text); })
        .property("originalString", [](Uri* u) { return Self(u)->originalString(); })
        .property("absoluteUri", [](Uri* u) { return Self(u)->absoluteUri(); })
        .property("scheme", [](Uri* u) { return Self(u)->scheme(); })
        .property("userInfo", [](Uri* u) { return Self(u)->userInfo(); })
        .property("host", [](Uri* u) { return Self(u)->host(); })
        .property("port", [](Uri* u) { return Self(u)->port(); })
        .property("isDefaultPort", [](Uri* u) { return Self(u)->isDefaultPort(); })
        .property("path", [](Uri* u) { return Self(u)->path(); })
        .property("query", [](Uri* u) { return Self(u)->query(); })
        .property("fragment", [](Uri* u) { return Self(u)->fragment(); });

    Class<IntList>(L, "Vorn.IntList")
        .function("New", [] { return std::make_shared<IntList>(); })
        .property("Count", [](IntList* l) { return Self(l)->count(); })
        .method("Add", [](IntList* l, int32_t v) { Self(l)->Add(v); })
        .method("Insert", [](IntList* l, int i, int32_t v) { Self(l)->Insert(i, v); })
        .method("Get", [](IntList* l, int i) { return Self(l)->Get(i); })
        .method("Set", [](IntList* l, int i, int32_t v) { Self(l)->Set(i, v); })
        .method("RemoveAt", [](IntList* l, int i) { Self(l)->RemoveAt(i); })
        .method("Remove", [](IntList* l, int32_t v) { return Self(l)->Remove(v); })
        .method("IndexOf", [](IntList* l, int32_t v) { return Self(l)->IndexOf(v); })
        .method("Contains", [](IntList* l, int32_t v) { return Self(l)->Contains(v); })
        .method("Clear", [](IntList* l) { Self(l)->Clear(); })
        .method("ToTable", [](IntList* l) { return Self(l)->values; });

    Class<StringCallback>(L, "Vorn.StringCallback")
        .function("New",
                  [](std::function<void(const std::string&)> fn) {
                      return std::make_shared<StringCallback>(std::move(fn));
                  })
        .method("Invoke", [](StringCallback* c, std::string text) { Self(c)->Invoke(text); });

    ValueClass<DateTime>(L, "Vorn.DateTime", &DateText)
        .function("Now", [] { return DateTime::Now(); })
        .function("UtcNow", [] { return DateTime::UtcNow(); })
        .function("New",
                  [](int y, int mo, int d, std::optional<int> h, std::optional<int> mi, std::optional<int> s,
                     std::optional<int> ms) {
                      return Checked(DateTime::FromParts(y, mo, d, h.value_or(0), mi.value_or(0), s.value_or(0),
                                                         ms.value_or(0)));
                  })
        .field("ticks", &DateTime::ticks)
        .property("year", [](const DateTime& d) { return d.year(); })
        .property("month", [](const DateTime& d) { return d.month(); })
        .property("day", [](const DateTime& d) { return d.day(); })
        .property("hour", [](const DateTime& d) { return d.hour(); })
        .property("minute", [](const DateTime& d) { return d.minute(); })
        .property("second", [](const DateTime& d) { return d.second(); })
        .property("millisecond", [](const DateTime& d) { return d.millisecond(); })
        .property("dayOfWeek", [](const DateTime& d) { return d.dayOfWeek(); })
        .method("AddSeconds", [](const DateTime& d, double s) { return Checked(d.AddSeconds(s)); })
        .method("AddDays", [](const DateTime& d, double days) { return Checked(d.AddSeconds(days * 86400)); })
        .method("ToString",
                [](const DateTime& d, std::optional<std::string> format) {
                    return format ? d.ToString(*format) : d.ToString();
                })
        .meta("__lt", [](const DateTime& a, const DateTime& b) { return a < b; })
        .meta("__le", [](const DateTime& a, const DateTime& b) { return !(b < a); })
        // The difference in seconds.
        .meta("__sub", [](const DateTime& a, const DateTime& b) {
            return static_cast<double>(a.ticks - b.ticks) / DateTime::kTicksPerSecond;
        });

    Class<Behaviour>(L, "VornEngine.Behaviour")
        .base<Component>()
        .property("isActiveAndEnabled", [](Behaviour* b) { return Self(b)->isActiveAndEnabled(); });
    Class<ScriptBehaviour>(L, "VornEngine.ScriptBehaviour").base<Behaviour>();
}

}  // namespace VornEngine::Lua
