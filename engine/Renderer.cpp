#include "engine/Renderer.h"

#include <algorithm>

namespace VornEngine {

namespace {

std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> list;
    return list;
}

void Forget(Renderer* r) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

}  // namespace

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return Enabled();
}

void Renderer::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Renderer::OnDisable() {
    Forget(this);
}

void Renderer::OnDestroy() {
    Forget(this);
    material_.reset();
    ownsInstance_ = false;
}

}  // namespace VornEngine
