#pragma once
// The running application: platform, folders, frame rate, screen sleep, multi-touch, quit,
// open-URL, and the low-memory and pause notifications. Settings are plain values the player (or
// a test) sets at start. Notifications run their subscribers at once, on the calling thread
// (the main thread), in subscription order.
#include <functional>
#include <string>
#include <vector>

namespace VornEngine {

enum class PlatformKind { Android, Ios, Desktop };

// Screen sleep time-outs with a meaning of their own.
struct ScreenSleep {
    static constexpr int Never = -1;
    static constexpr int System = -2;
};

class Application {
public:
    static PlatformKind platform();
    static void SetPlatform(PlatformKind platform);
    // "android", "ios" or "desktop"; false for any other text.
    static bool ParsePlatform(const std::string& text, PlatformKind& out);
    static const char* PlatformName(PlatformKind platform);

    // The package's read-only streaming-assets folder.
    static const std::string& packagePath();
    // The writable data folder.
    static const std::string& writableDataPath();
    // The project data folder.
    static const std::string& projectDataPath();
    static void SetPackagePath(std::string path);
    static void SetWritableDataPath(std::string path);
    static void SetProjectDataPath(std::string path);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // Whether the input reports more than one touch at a time (on by default); while it is off
    // the input module takes only the first touch.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // True in the player (the game is running, not being edited); a test may clear it.
    static bool isPlaying();
    static void SetPlaying(bool playing);

    static void Quit();
    static bool isQuitting();

    // Recorded, never launched: a headless player has nothing to open it with.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    static int SubscribeLowMemory(std::function<void()> handler);
    static void UnsubscribeLowMemory(int id);
    static void RaiseLowMemory();

    // The application going to the background (paused true) and coming back (false).
    static int SubscribePause(std::function<void(bool paused)> handler);
    static void UnsubscribePause(int id);
    static void RaisePause(bool paused);

    static void Reset();
};

}  // namespace VornEngine
