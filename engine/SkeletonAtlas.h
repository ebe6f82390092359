#pragma once
// A texture atlas of the skeletal stand-in: pages (a texture and the material that draws it) and
// named regions, each a rectangle of one page given by its texture coordinates and its size in
// pixels. Attachments hold their region by a shared pointer, so a region outlives its atlas while
// an attachment shows it. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VornEngine {

class Material;
class Texture;

struct SkeletonAtlasPage {
    std::string name;
    int width = 0, height = 0;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;  // the material that draws this page
};

struct SkeletonAtlasRegion {
    std::string name;
    std::shared_ptr<SkeletonAtlasPage> page;
    // Texture coordinates of the rectangle: (u, v) its upper-left corner, (u2, v2) its lower-right.
    float u = 0, v = 0, u2 = 1, v2 = 1;
    int width = 0, height = 0;  // pixels
};

class SkeletonAtlas {
public:
    // Adds a page; its pixel size gives the texture coordinates of the regions added on it.
    std::shared_ptr<SkeletonAtlasPage> AddPage(std::string name, int width, int height,
                                               std::shared_ptr<Texture> texture = nullptr,
                                               std::shared_ptr<Material> material = nullptr);
    // Adds a region at pixel rectangle (x, y, width, height) of `page`, y from the top.
    std::shared_ptr<SkeletonAtlasRegion> AddRegion(std::string name,
                                                   const std::shared_ptr<SkeletonAtlasPage>& page, int x,
                                                   int y, int width, int height);

    // The first region of that name, or nullptr.
    std::shared_ptr<SkeletonAtlasRegion> FindRegion(std::string_view name) const;
    const std::vector<std::shared_ptr<SkeletonAtlasPage>>& pages() const { return pages_; }
    const std::vector<std::shared_ptr<SkeletonAtlasRegion>>& regions() const { return regions_; }

private:
    std::vector<std::shared_ptr<SkeletonAtlasPage>> pages_;
    std::vector<std::shared_ptr<SkeletonAtlasRegion>> regions_;
};

}  // namespace VornEngine
