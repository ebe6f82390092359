#pragma once
// The running application: platform, folders, frame rate, screen sleep, quit, open-URL and the
// low-memory notification. Settings are plain values the player (or a test) sets at start.
#include <functional>
#include <string>
#include <vector>

namespace VornEngine {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // "android", "ios" or "desktop"; false for any other text.
    static bool ParsePlatform(const std::string& text, RuntimePlatform& out);
    static const char* PlatformName(RuntimePlatform platform);

    // The package's read-only streaming-assets folder.
    static const std::string& streamingAssetsPath();
    // The writable data folder.
    static const std::string& persistentDataPath();
    // The project data folder.
    static const std::string& dataPath();
    static void SetStreamingAssetsPath(std::string path);
    static void SetPersistentDataPath(std::string path);
    static void SetDataPath(std::string path);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    static void Quit();
    static bool isQuitting();

    // Recorded, never launched: a headless player has nothing to open it with.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    static int SubscribeLowMemory(std::function<void()> handler);
    static void UnsubscribeLowMemory(int id);
    static void RaiseLowMemory();

    static void Reset();
};

}  // namespace VornEngine
