/*
 * Keeps the enabled cameras in one shared list and converts between world units and target pixels.
 * OnEnable and OnDisable maintain the list; allCameras returns a copy sorted by depth, and main
 * takes its first entry. The pixel size comes from the target texture when there is one, else from
 * the screen, and the scale follows from the height alone.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/CommandList.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace VornEngine {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

bool& HdrSupported() {
    static bool supported = true;
    return supported;
}

void Forget(Camera* c) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

}  // namespace

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : std::max(Screen::width(), 0);
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : std::max(Screen::height(), 0);
}
bool Camera::hdr() const {
    return allowHDR && SupportsHdr();
}

// The floor on the size prevents a division by zero or a negative scale. A height of 1080 with
// size 5 gives 108 pixels per unit.
float Camera::pixelsPerUnit() const {
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(pixelHeight()) / (2 * size);
}

Vector2 Camera::WorldToPixel(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float k = pixelsPerUnit();
    // World y grows upwards and pixel rows downwards, hence the minus. At 1920 by 1080 with size 5
    // and the eye at the origin, (1, 2) lands on (1068, 324).
    return {static_cast<float>(pixelWidth()) / 2 + (world.x - eye.x) * k,
            static_cast<float>(pixelHeight()) / 2 - (world.y - eye.y) * k};
}

// A null list is ignored. Adding a list twice stores it twice.
void Camera::AddCommandBuffer(CameraEvent stage, std::shared_ptr<CommandList> list) {
    if (list) lists_.emplace_back(stage, std::move(list));
}

void Camera::RemoveCommandBuffer(CameraEvent stage, const std::shared_ptr<CommandList>& list) {
    lists_.erase(std::remove_if(lists_.begin(), lists_.end(),
                                [&](auto& e) { return e.first == stage && e.second == list; }),
                 lists_.end());
}

void Camera::RemoveCommandBuffers(CameraEvent stage) {
    lists_.erase(std::remove_if(lists_.begin(), lists_.end(), [&](auto& e) { return e.first == stage; }),
                 lists_.end());
}

std::vector<std::shared_ptr<CommandList>> Camera::GetCommandBuffers(CameraEvent stage) const {
    std::vector<std::shared_ptr<CommandList>> out;
    for (auto& [s, list] : lists_)
        if (s == stage) out.push_back(list);
    return out;
}

Camera* Camera::main() {
    auto all = allCameras();
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Enabled();
    // Stable, so cameras of equal depth stay in the order they were enabled. Sorting the copy
    // leaves that order intact in the shared list.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

bool Camera::SupportsHdr() {
    return HdrSupported();
}
void Camera::SetSupportsHdr(bool supported) {
    HdrSupported() = supported;
}

void Camera::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

void Camera::OnDestroy() {
    Forget(this);
    lists_.clear();
    target_.reset();
}

// Attached command lists and the last frame buffer are not copied, but the clone shares the target
// texture.
void Camera::CopyFrom(const Component& source, const CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const Camera&>(source);
    clearFlags = from.clearFlags;
    backgroundColor = from.backgroundColor;
    orthographicSize = from.orthographicSize;
    depth = from.depth;
    allowHDR = from.allowHDR;
    targetTexture = from.targetTexture;
}

}  // namespace VornEngine
