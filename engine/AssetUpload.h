#pragma once
// The engine's settings for uploading loaded textures and meshes to the graphics device and for
// the priority of background loading. The headless engine uploads nothing: the values are
// kept, clamped to their ranges, for the scripts and tools that set and read them. Main thread.
namespace VornEngine {

// The four levels of background loading priority.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class AssetUpload {
public:
    static constexpr int kMinTimeSlice = 1, kMaxTimeSlice = 33, kDefaultTimeSlice = 2;       // ms per frame
    static constexpr int kMinBufferSize = 2, kMaxBufferSize = 2047, kDefaultBufferSize = 4;  // MB

    static int asyncUploadTimeSlice();
    // Values outside [1, 33] are clamped, with a warning.
    static void SetAsyncUploadTimeSlice(int milliseconds);
    static int asyncUploadBufferSize();
    // Values outside [2, 2047] are clamped, with a warning.
    static void SetAsyncUploadBufferSize(int megabytes);
    static ThreadPriority backgroundLoadingPriority();
    // A value that is not one of the four levels is refused, with a warning.
    static void SetBackgroundLoadingPriority(ThreadPriority priority);

    // "Low", "BelowNormal", "Normal", "High"; nullptr for any other value.
    static const char* PriorityName(ThreadPriority priority);

    static void Reset();
};

}  // namespace VornEngine
