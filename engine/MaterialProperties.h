#pragma once
// Named shader properties by kind: colours, floats, float arrays, vectors and textures. A
// material and a property block each hold one; a block's values override the material's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace VornEngine {

class Texture;

struct MaterialProperties {
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, std::vector<float>> floatArrays;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::shared_ptr<Texture>> textures;

    bool empty() const {
        return colors.empty() && floats.empty() && floatArrays.empty() && vectors.empty() && textures.empty();
    }
    void clear() { *this = MaterialProperties(); }
    // Every value of `other` written over this one's.
    void OverrideWith(const MaterialProperties& other) {
        for (auto& [k, v] : other.colors) colors[k] = v;
        for (auto& [k, v] : other.floats) floats[k] = v;
        for (auto& [k, v] : other.floatArrays) floatArrays[k] = v;
        for (auto& [k, v] : other.vectors) vectors[k] = v;
        for (auto& [k, v] : other.textures) textures[k] = v;
    }

    template <class M>
    static const typename M::mapped_type* Find(const M& map, const std::string& name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }
};

}  // namespace VornEngine
