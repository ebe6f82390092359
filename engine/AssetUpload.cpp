#include "engine/AssetUpload.h"

#include <string>

#include "engine/Log.h"

namespace VornEngine {
namespace {

int timeSlice = AssetUpload::kDefaultTimeSlice;
int bufferSize = AssetUpload::kDefaultBufferSize;
ThreadPriority priority = ThreadPriority::Normal;

int Clamp(const char* what, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    int kept = value < lo ? lo : hi;
    Log::Warning(std::string(what) + " " + std::to_string(value) + " is out of range [" + std::to_string(lo) +
                 ", " + std::to_string(hi) + "]; set to " + std::to_string(kept));
    return kept;
}

}  // namespace

int AssetUpload::asyncUploadTimeSlice() {
    return timeSlice;
}

void AssetUpload::SetAsyncUploadTimeSlice(int milliseconds) {
    timeSlice = Clamp("asyncUploadTimeSlice", milliseconds, kMinTimeSlice, kMaxTimeSlice);
}

int AssetUpload::asyncUploadBufferSize() {
    return bufferSize;
}

void AssetUpload::SetAsyncUploadBufferSize(int megabytes) {
    bufferSize = Clamp("asyncUploadBufferSize", megabytes, kMinBufferSize, kMaxBufferSize);
}

ThreadPriority AssetUpload::backgroundLoadingPriority() {
    return priority;
}

void AssetUpload::SetBackgroundLoadingPriority(ThreadPriority p) {
    if (!PriorityName(p)) {
        Log::Warning("backgroundLoadingPriority " + std::to_string(static_cast<int>(p)) +
                     " is not a priority level");
        return;
    }
    priority = p;
}

const char* AssetUpload::PriorityName(ThreadPriority p) {
    switch (p) {
        case ThreadPriority::Low:
            return "Low";
        case ThreadPriority::BelowNormal:
            return "BelowNormal";
        case ThreadPriority::Normal:
            return "Normal";
        case ThreadPriority::High:
            return "High";
    }
    return nullptr;
}

void AssetUpload::Reset() {
    timeSlice = kDefaultTimeSlice;
    bufferSize = kDefaultBufferSize;
    priority = ThreadPriority::Normal;
}

}  // namespace VornEngine
