#pragma once
// Builds bundle files and their dependency manifest from a folder of plain files (vorn-pack's
// "bundles" command). Every folder under the source folder that holds files is a bundle, named
// by its path relative to the source folder with "/" separators, and written to the same
// relative path under the target folder; the manifest goes to the bundle "ab" there. In a
// bundle folder:
//   deps.json             a JSON array of the names of the bundles this one depends on
//   NAME.texture.json     a Texture: {"width": W, "height": H, "rgba": "<hex of W*H*4 bytes>"}
//                         or {"width": W, "height": H, "fill": [r, g, b, a]}
//   NAME.sprite.json      a Sprite: {"texture": "T", "rect": [x, y, width, height]}
//   NAME.atlas.json       a SpriteAtlas: {"sprites": [{"name": N, "texture": T, "rect": [...]}]}
//   NAME.material.json    a Material: {"shader": "S", "properties": {"key": value}}
//   NAME.template.json    a SceneTemplate: {"name": N, "active": true, "children": [...]}
//   NAME.playable.json    a PlayableAsset: {"duration": seconds}
//   any other NAME.EXT    a TextAsset NAME holding the file's bytes (NAME is the file name up
//                         to its last "."; a file without one keeps its whole name)
// Files and folders whose names start with "." are skipped. Runs on the calling thread.
#include <string>
#include <vector>

namespace VornEngine {

struct PackedBundle {
    std::string name;
    std::vector<std::string> assets;
    std::vector<std::string> dependencies;
};

class BundlePacker {
public:
    // The bundles written, in name order (the manifest bundle last). Throws std::runtime_error
    // naming the file at fault: unreadable or malformed descriptions, two assets of one name in a
    // bundle, a bundle folder inside another, a bundle named "ab", an unknown or self dependency.
    static std::vector<PackedBundle> PackFolder(const std::string& source, const std::string& target);
};

}  // namespace VornEngine
