/*
 * Builds playable assets and owns those made through Create in one static list. Create first frees
 * the entries already destroyed, and a shutdown hook, added on the first call, destroys the rest.
 * Callers get a plain pointer they must not delete.
 */
#include "engine/PlayableAsset.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"

namespace VornEngine::Playables {
namespace {

struct Kept {
    std::vector<std::unique_ptr<PlayableAsset>> assets;
    bool hooked = false;
};

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

PlayableAsset::PlayableAsset(std::string name, double duration)
    : Asset(std::move(name), AssetType::PlayableAsset),
      duration_(duration > 0 && std::isfinite(duration) ? duration : 0) {}

PlayableAsset* PlayableAsset::Create(std::string name, double duration) {
    Kept& k = kept();
    if (!k.hooked) {
        k.hooked = true;
        Engine::Get().AddShutdownHook([] {
            // Moved out first, so a Create call made during destruction cannot alter the vector
            // being walked.
            auto all = std::move(kept().assets);
            kept().assets.clear();
            for (auto& a : all) Object::DestroyAtOnce(a.get());
        });
    }
    std::erase_if(k.assets, [](const std::unique_ptr<PlayableAsset>& a) { return a->IsDestroyed(); });
    k.assets.push_back(std::make_unique<PlayableAsset>(std::move(name), duration));
    return k.assets.back().get();
}

}  // namespace VornEngine::Playables
