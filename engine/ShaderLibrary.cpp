/*
 * Defines how the text, mesh and blur shaders colour a pixel, and registers them beside the plain
 * UI shader. Bind reads properties into a ShadeState and Shade then works from that state and the
 * fragment, so a property that Shade needs must be stored by Bind first. The blur also overrides
 * Blit: when its taps fall on whole texels it runs BlurPass straight over the pixel arrays, and
 * otherwise it hands the draw to the base class.
 */
#include "engine/ShaderLibrary.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace VornEngine {

namespace {

class TextShader : public Shader {
public:
    TextShader() : Shader(ShaderLibrary::kText) {}
    void Bind(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state) const override {
        Shader::Bind(props, drawTexture, state);
        if (auto t = props.GetTexture("_EmojiTex")) {
            // The sampler is built from a raw pointer, so the state takes the shared pointer too;
            // the move must come second because it empties t.
            state.second = Sampler::Of(t.get());
            state.keepSecond = std::move(t);
        }
    }
    Color Shade(const ShadeState& s, const Fragment& f) const override {
        if (f.uv2.x != 0 || f.uv2.y != 0) {
            Color e = s.second.Sample(f.uv2.x, f.uv2.y);
            // An emoji keeps its own red, green and blue and takes only the fade: vertex alpha 0.5
            // and tint alpha 0.5 leave a quarter of its alpha.
            e.a *= f.color.a * s.tint.a;
            return e;
        }
        return s.main.Sample(f.uv.x, f.uv.y) * f.color * s.tint;
    }
};

class MeshShader : public Shader {
public:
    MeshShader() : Shader(ShaderLibrary::kMesh) {}
    void Bind(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state) const override {
        Shader::Bind(props, drawTexture, state);
        // Without the property the scale is 1, which leaves the alpha as Shade computed it.
        state.alpha = props.GetFloat("_AlphaScale", 1);
    }
    Color Shade(const ShadeState& s, const Fragment& f) const override {
        Color c = s.main.Sample(f.uv.x, f.uv.y) * s.tint * f.color;
        c.a *= s.alpha;
        return c;
    }
};

// The weights add up to 1, so an area of one flat colour comes out unchanged.
constexpr float kWeights[5] = {1 / 16.0f, 4 / 16.0f, 6 / 16.0f, 4 / 16.0f, 1 / 16.0f};

// Texels per step along one axis when `offset` (texture units) is a whole number of texels.
bool WholeTexels(float offset, int size, int& step) {
    const float t = offset * static_cast<float>(size);
    // Rejecting NaN, infinity and huge values first keeps the cast to int, and later the product
    // of tap and step, in range.
    if (!std::isfinite(t) || std::fabs(t) > 1 << 20) return false;
    const float r = std::round(t);
    // The tolerance absorbs float error: 0.0025 over 800 texels is about 2 and gives step 2, while
    // 0.002 gives 1.6 and is refused.
    if (std::fabs(t - r) > 1e-3f) return false;
    step = static_cast<int>(r);
    return true;
}

// One pass with taps `step` texels apart, along rows or columns, clamped at the edges: the
// pixel-centred samples of the general path land on texel centres here. 8-bit pixels sum in
// integers and round once; float pixels take the weights as they are.
template <class Pixel>
void BlurPass(const Pixel* src, Pixel* dst, int w, int h, int step, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const size_t stride = horizontal ? 4 : static_cast<size_t>(w) * 4;  // between taps
    const size_t lineStride = horizontal ? static_cast<size_t>(w) * 4 : 4;
    for (int line = 0; line < lines; ++line) {
        const Pixel* s = src + static_cast<size_t>(line) * lineStride;
        Pixel* d = dst + static_cast<size_t>(line) * lineStride;
        for (int i = 0; i < n; ++i) {
            size_t at[5];
            for (int k = 0; k < 5; ++k) {
                int j = i + (k - 2) * step;
                // Taps beyond an end repeat the edge pixel: with i = 0, step 2 and n = 8, the
                // positions -4, -2, 0, 2, 4 become 0, 0, 0, 2, 4.
                j = j < 0 ? 0 : j >= n ? n - 1 : j;
                at[k] = static_cast<size_t>(j) * stride;
            }
            Pixel* o = d + static_cast<size_t>(i) * stride;
            for (int c = 0; c < 4; ++c) {
                if constexpr (std::is_same_v<Pixel, uint8_t>) {
                    const unsigned sum = s[at[0] + c] + 4u * s[at[1] + c] + 6u * s[at[2] + c] +
                                         4u * s[at[3] + c] + s[at[4] + c];
                    // Adding 8 before the shift rounds to nearest, so a sum of 24 (1.5) gives 2.
                    // The largest sum, 16 * 255 + 8 = 4088, shifts to 255 and fits the byte.
                    o[c] = static_cast<uint8_t>((sum + 8) >> 4);
                } else {
                    float sum = 0;
                    for (int k = 0; k < 5; ++k) sum += kWeights[k] * s[at[k] + c];
                    o[c] = sum;
                }
            }
        }
    }
}

class BlurShader : public Shader {
public:
    BlurShader() : Shader(ShaderLibrary::kBlur) {}
    void Bind(const PropertyLookup& props, const Sampler& drawTexture, ShadeState& state) const override {
        BindMain(props, drawTexture, state);
        state.offsets = props.GetVector("offsets", {});
    }
    Color Shade(const ShadeState& s, const Fragment& f) const override {
        Color sum{0, 0, 0, 0};
        for (int k = 0; k < 5; ++k) {
            const float m = static_cast<float>(k - 2);
            sum = sum + s.main.Sample(f.uv.x + m * s.offsets.x, f.uv.y + m * s.offsets.y) * kWeights[k];
        }
        return sum;
    }
    void Blit(const ShadeState& s, FrameBuffer& target) const override {
        const Sampler& src = s.main;
        const int w = target.width(), h = target.height();
        int sx = 0, sy = 0;
        const bool sameSize = src.valid() && src.width == w && src.height == h;
        // BlurPass has one pixel type for source and target, so a mix of 8-bit and float has to
        // take the general path.
        const bool sameKind = (src.kind == Sampler::Kind::Rgba8 && !target.hdr()) ||
                              (src.kind == Sampler::Kind::RgbaFloat && target.hdr());
        // Two zero offsets count as one axis as well: the step is then 0, all five taps read the
        // same pixel, and the pass is a plain copy.
        const bool oneAxis =
            (s.offsets.x == 0) != (s.offsets.y == 0) || (s.offsets.x == 0 && s.offsets.y == 0);
        // Writing over the source would let later pixels read neighbours that are already blurred.
        const bool inPlace =
            target.hdr() ? src.floats == target.floats().data() : src.bytes == target.bytes().data();
        if (sameSize && sameKind && oneAxis && !inPlace && WholeTexels(s.offsets.x, w, sx) &&
            WholeTexels(-s.offsets.y, h, sy)) {
            const bool horizontal = s.offsets.x != 0;
            // An offsets.y of 0.01 over 200 rows gives step -2, so the taps run from i + 4 down to
            // i - 4; the weights are symmetric, so the direction does not change the blur.
            const int step = horizontal ? sx : sy;  // v up, rows down: -offsets.y in rows
            if (target.hdr())
                BlurPass(src.floats, target.floats().data(), w, h, step, horizontal);
            else
                BlurPass(src.bytes, target.bytes().data(), w, h, step, horizontal);
            return;
        }
        Shader::Blit(s, target);
    }
};

}  // namespace

std::shared_ptr<Shader> ShaderLibrary::MakeText() {
    return std::make_shared<TextShader>();
}
std::shared_ptr<Shader> ShaderLibrary::MakeBlur() {
    return std::make_shared<BlurShader>();
}
std::shared_ptr<Shader> ShaderLibrary::MakeMesh() {
    return std::make_shared<MeshShader>();
}

void ShaderLibrary::RegisterBuiltIns() {
    // The default UI shader is the base class itself under its own name; the others need a
    // subclass.
    Shader::Register(std::make_shared<Shader>(kDefaultUi));
    Shader::Register(MakeText());
    Shader::Register(MakeBlur());
    Shader::Register(MakeMesh());
}

}  // namespace VornEngine
