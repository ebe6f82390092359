#pragma once
// An atlas asset of the skeletal stand-in: a named holder of an atlas, which may be missing (an
// asset whose atlas failed to load or was never set). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SkeletonAtlas.h"

namespace VornEngine {

class SkeletonAtlasAsset : public Object {
public:
    explicit SkeletonAtlasAsset(std::string name = {}, std::shared_ptr<SkeletonAtlas> atlas = nullptr)
        : name_(std::move(name)), atlas_(std::move(atlas)) {}
    const std::string& name() const { return name_; }

    // The atlas itself, or nullptr when the asset has none.
    const std::shared_ptr<SkeletonAtlas>& GetAtlas() const { return atlas_; }
    void SetAtlas(std::shared_ptr<SkeletonAtlas> atlas) { atlas_ = std::move(atlas); }
    // The materials of the atlas's pages in page order (pages without one are left out).
    std::vector<std::shared_ptr<Material>> materials() const {
        std::vector<std::shared_ptr<Material>> out;
        if (atlas_)
            for (auto& page : atlas_->pages())
                if (page->material) out.push_back(page->material);
        return out;
    }

private:
    std::string name_;
    std::shared_ptr<SkeletonAtlas> atlas_;
};

}  // namespace VornEngine
