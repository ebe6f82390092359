#pragma once
// The Lua binding layer. Host classes are reached from Lua as host.<full dotted name>.
//
//   Class<DownloadTask>(L, "Fwk.Util.DownloadTask")
//       .function("Create", &DownloadTask::Create)   // host.Fwk.Util.DownloadTask.Create(...)
//       .method("Abort", &DownloadTask::Abort)       // task:Abort()
//       .field("url", &DownloadTask::url)            // task.url (read and write)
//       .property("status", &DownloadTask::status)   // read-only without a setter
//       .staticField("count", &DownloadTask::count); // host.Fwk.Util.DownloadTask.count
//   Enum(L, "ZVFwk.Core.LuaLoader.LoadMode", {{"LM_FWK", 1}, {"LM_RUN", 4}});
//
// A Handle<T> member bound with field() reads as its object, or nil once it is destroyed. Binding
// a component class registers it with the ComponentFactory under its full name. The engine's
// value types (vectors, quaternion, colour, rectangle, bounds, rays) cross as copies and are bound
// with ValueClass (LuaValueClass.h). Host maps reach Lua as live tables (LuaLiveMap.h); JSON values
// convert with PushJsonValue and ToJsonValue (LuaJson.h). A Lua function that a worker thread may
// call goes through PostedCallback (LuaPostedCallback.h).
//
// A name bound with one signature is called without an overload search; binding a second one
// under that name makes it an overload set, also for functions that Lua already holds. Members
// and static properties are looked up in the member tables on first use and then found through a
// cache of their metatable, emptied by every later binding.
//
// Arguments and results convert through Stack<T> (LuaStack.h). C++ exceptions thrown by bound
// code become Lua errors; Lua errors in callbacks come back as LuaError. Lua functions and
// tables held by C++ are LuaFunction and LuaTable references.
#include "engine/lua/LuaClass.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/LuaFunctionBinding.h"
#include "engine/lua/LuaJson.h"
#include "engine/lua/LuaLiveMap.h"
#include "engine/lua/LuaModules.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaValueClass.h"
