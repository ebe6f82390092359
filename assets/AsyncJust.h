#pragma once
// AsyncJust: sets and logs the engine's asynchronous upload settings (time slice and buffer
// size, in the engine's units and ranges) and its background loading priority. Called from Lua
// and the development tools, on the main thread.
#include "engine/AssetUpload.h"

class AsyncJust {
public:
    AsyncJust() = default;

    static void SetAsyncUploadTimeSlice(int slice);
    static void SetAsyncUploadBufferSize(int size);
    static void SetBackgroundLoadingPriority(VornEngine::ThreadPriority priority);
    // Logs the three values, one message each: time slice, buffer size, priority.
    static void show();
};
