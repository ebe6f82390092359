#pragma once
// Draws a short text as one mesh of quads over a strip texture of equal glyph cells: quad q
// covers character q (UTF-16 units), its texture cell chosen by the glyph's place in indexKey
// (999999 for a glyph it lacks). An optional leading icon `sp` is placed before the text. The
// whole text fades through the renderer's material property "_AlphaScale". A repeated
// indexKey entry maps to its later place; an empty indexKey gives every quad coordinates 0.
// While the application is not playing, the mesh's triangle edges go on the compositor's
// overlay lines: grey, and green as well, from a mesh regenerated first, for the selected object.
// Main thread only; driven by Lua and the engine (Awake builds the first mesh).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Compositor.h"
#include "engine/Object.h"

namespace VornEngine {
class Image;
class Material;
class MeshFilter;
}  // namespace VornEngine

class FontNumEx : public VornEngine::Component, public VornEngine::OverlayDrawer {
public:
    enum class HorizontalAlignType : int32_t { Left = 0, Center = 1, Right = 2 };

    std::vector<std::string> indexKey;
    int32_t width = 29;
    int32_t height = 30;
    int32_t interval = 0;
    float offx = 0;
    VornEngine::Handle<VornEngine::Image> sp;
    VornEngine::Handle<VornEngine::MeshFilter> meshFilter;
    HorizontalAlignType HAlignType = HorizontalAlignType::Left;

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text);
    void SetString(const std::string& num) { SetText(num); }
    void GenerateFilter();
    int32_t s2i(const std::string& s);
    void SetAlpha(float a);

    void OnDrawOverlay() override;

protected:
    void Awake() override;

private:
    void BuildNameMap();
    void AddEdges(VornEngine::Color color);

    std::map<std::string, int32_t> dic_s2i;
    bool mapBuilt_ = false;
    std::shared_ptr<VornEngine::Material> _mat;
    std::string _text;
};
