/*
 * Builds an atlas page by page and looks its regions up by name. A page's size must be known
 * before regions are added, because AddRegion converts pixels to texture coordinates at once and a
 * later change of the page's size does not reach them.
 */
#include "engine/SkeletonAtlas.h"

namespace VornEngine {

std::shared_ptr<SkeletonAtlasPage> SkeletonAtlas::AddPage(std::string name, int width, int height,
                                                          std::shared_ptr<Texture> texture,
                                                          std::shared_ptr<Material> material) {
    auto page = std::make_shared<SkeletonAtlasPage>();
    page->name = std::move(name);
    page->width = width;
    page->height = height;
    page->texture = std::move(texture);
    page->material = std::move(material);
    pages_.push_back(page);
    return page;
}

std::shared_ptr<SkeletonAtlasRegion> SkeletonAtlas::AddRegion(std::string name,
                                                              const std::shared_ptr<SkeletonAtlasPage>& page,
                                                              int x, int y, int width, int height) {
    auto region = std::make_shared<SkeletonAtlasRegion>();
    region->name = std::move(name);
    region->page = page;
    region->width = width;
    region->height = height;
    // A page without a size keeps the whole texture as the rectangle.
    if (page && page->width > 0 && page->height > 0) {
        float w = static_cast<float>(page->width), h = static_cast<float>(page->height);
        // On a page 256 wide, x = 64 and width = 32 give u = 0.25 and u2 = 0.375. The rectangle is
        // not clamped to the page.
        region->u = static_cast<float>(x) / w;
        region->v = static_cast<float>(y) / h;
        region->u2 = static_cast<float>(x + width) / w;
        region->v2 = static_cast<float>(y + height) / h;
    }
    regions_.push_back(region);
    return region;
}

std::shared_ptr<SkeletonAtlasRegion> SkeletonAtlas::FindRegion(std::string_view name) const {
    // Names are not checked on adding, so with duplicates the one added first hides the others.
    for (auto& r : regions_)
        if (r->name == name) return r;
    return nullptr;
}

}  // namespace VornEngine
