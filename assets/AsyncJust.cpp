#include "assets/AsyncJust.h"

#include <string>

#include "engine/Log.h"

using VornEngine::AssetUpload;
using VornEngine::Log;

void AsyncJust::SetAsyncUploadTimeSlice(int slice) {
    AssetUpload::SetAsyncUploadTimeSlice(slice);
}

void AsyncJust::SetAsyncUploadBufferSize(int size) {
    AssetUpload::SetAsyncUploadBufferSize(size);
}

void AsyncJust::SetBackgroundLoadingPriority(VornEngine::ThreadPriority priority) {
    AssetUpload::SetBackgroundLoadingPriority(priority);
}

void AsyncJust::show() {
    Log::Info("asyncUploadTimeSlice = " + std::to_string(AssetUpload::asyncUploadTimeSlice()));
    Log::Info("asyncUploadBufferSize = " + std::to_string(AssetUpload::asyncUploadBufferSize()));
    Log::Info(std::string("backgroundLoadingPriority = ") +
              AssetUpload::PriorityName(AssetUpload::backgroundLoadingPriority()));
}
