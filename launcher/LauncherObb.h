#pragma once
// The OBB phase: on Android, on the first start that finds the app's main OBB expansion file,
// unpacks it into the bundle folder "/ver_data/ab" and marks it done ("local_obb_ver" "1", left
// to the store's own saving). Later starts report "obb_finish" at once; a start without the file
// (and every start off Android, which touches no file) reports "no_obb" and leaves the mark. The
// mark is written also when the unzip failed: the hot-update diff fetches what is missing.
//
// The file: the activity's "getObbPath" folder (a separator added when it ends without one),
// "main.", the online parameter "obb_ver", ".", the activity's "getPackageName", ".obb". An
// "obb_ver" that is not a plain version token, or a bridge call that throws, is logged and
// reports "no_obb".
//
// Main thread only. `Check` completes once, on the main thread (at once when nothing is to be
// unpacked); the unzip runs on a worker whose reports come back through the post queue.
#include <functional>
#include <optional>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "launcher/Launcher.h"

class LauncherUI;

enum class ObbState { obb_finish, no_obb };

class LauncherObb {
public:
    // Set by the sequencer before the phase starts; the running launcher's view serves without.
    static inline VornEngine::Handle<LauncherUI> launcherUI;
    static inline MainThreadContext mainThread;
    // "obb_finish" or "no_obb"; absent before the phase has run.
    static inline std::optional<std::string> obb_state;

    // Runs the phase; `cb` gets the state text.
    static void check_obb(std::function<void(std::string)> cb);
    static VornEngine::AsyncResultPtr<ObbState> Check();

    // The activity's answers; "" off Android. An exception of the call reaches the caller.
    static std::string get_obb_path();
    static std::string getPackageName();

    static const char* StateName(ObbState state);
};
