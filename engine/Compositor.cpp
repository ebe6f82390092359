/*
 * Draws each frame in software into one shared screen buffer. RenderFrame clears it, lets each
 * camera render, paints the canvases that no active camera draws, and finishes with the overlay. A
 * camera draws into its own target: opaque renderers, its command lists, transparent renderers,
 * then its canvases, after which the result is copied to the screen unless the camera has a target
 * texture. The screen, temporaries, sorting layers, overlay lines and scratch buffers live in one
 * static State.
 */
#include "engine/Compositor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CommandList.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RectMask.h"
#include "engine/PngEncoder.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/Text.h"
#include "engine/Transform.h"


namespace VornEngine {

namespace {

// A named temporary; a released one keeps its texture for the next request of any name with
// the same description, so that a list replayed every frame allocates nothing.
struct Temporary {
    // Empty until first requested, and again after another name has taken the texture over.
    std::shared_ptr<RenderTexture> texture;
    // Set between a get and its release; lookups treat a temporary that isn't live as missing.
    bool live = false;
};

// The filter mode isn't compared, because GetTemporary sets it anew at each request.
bool Fits(const RenderTexture* t, const RenderCommand& c) {
    return t && t->width() == c.width && t->height() == c.height && t->depth() == c.depth &&
           t->format() == c.format;
}

struct State {
    FrameBuffer screen;
    std::map<std::string, Temporary> temporaries;
    // The position in this list is the drawing order: later layers cover earlier ones.
    std::vector<std::string> layers{"Default"};
    // Lines gathered for the next overlay, which empties the list.
    std::vector<OverlayLine> lines;
    Handle<SceneObject> selected;
    // Reused from draw to draw.
    std::vector<RasterVertex> vertices;
    std::vector<uint32_t> indices;
    RendererGeometry geometry;
};

State& S() {
    static State s;
    return s;
}

// The shader given, else the one registered under `name`, else a plain textured one.
std::shared_ptr<const Shader> ShaderOr(std::shared_ptr<const Shader> shader, const char* name) {
    static const auto fallback = std::make_shared<const Shader>(ShaderLibrary::kDefaultUi);
    if (shader) return shader;
    if (auto found = Shader::Find(name)) return found;
    return fallback;
}

int LayerIndex(const std::string& name) {
    auto& layers = S().layers;
    auto it = std::find(layers.begin(), layers.end(), name);
    // An unknown layer name counts as "Default". With layers Back, Default, Front, the name
    // "Front" gives 2 and a misspelt one gives 1.
    if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

void CallHooks(Camera& camera) {
    // By index: a hook may add components to the object.
    const auto& components = camera.sceneObject()->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed() || !c->activeAndEnabled()) continue;
        auto* hook = dynamic_cast<CameraHook*>(c);
        if (!hook) continue;
        // A hook that throws is logged and skipped, so the other hooks and the camera's drawing
        // still go ahead.
        try {
            hook->OnPreRender(camera);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        } catch (...) {
            Log::Exception("a camera hook failed");
        }
    }
}

void DrawRenderer(const Renderer& r, Camera& camera, FrameBuffer& target, bool wantTransparent) {
    State& s = S();
    std::shared_ptr<Material> material = r.drawMaterial();
    std::shared_ptr<Shader> shader = material ? material->shader() : nullptr;
    // Held in a local pointer so that the shader outlives the draw through the reference below.
    const std::shared_ptr<const Shader> bound = ShaderOr(shader, ShaderLibrary::kDefaultUi);
    const Shader& sh = *bound;
    // Both passes visit every renderer, and this test lets each through in just one of them. It
    // comes before BuildGeometry so that no geometry is built in the wrong pass.
    if (sh.transparent() != wantTransparent || !r.BuildGeometry(s.geometry)) return;
    const RendererGeometry& g = s.geometry;
    const size_t n = g.positions.size();
    s.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        RasterVertex& v = s.vertices[i];
        const Vector2 p = camera.WorldToPixel(g.positions[i]);
        v.x = p.x;
        v.y = p.y;
        // An attribute list whose length differs from the positions is ignored as a whole:
        // coordinates fall back to 0 and the colour to opaque white.
        v.uv = g.uv.size() == n ? g.uv[i] : Vector2{};
        v.uv2 = g.uv2.size() == n ? g.uv2[i] : Vector2{};
        v.color = g.colors.size() == n ? g.colors[i] : Color{};
    }
    ShadeState state;
    sh.Bind(PropertyLookup(material.get(), &r.propertyBlock()), Sampler::Of(g.texture.get()), state);
    Rasteriser::DrawTriangles(target, s.vertices.data(), n, g.indices.data(), g.indices.size(), sh, state,
                              wantTransparent, ClipRect{});
}

void DrawRenderers(Camera& camera, FrameBuffer& target, bool transparent) {
    struct Item {
        Renderer* r;
        int layer, order;
        float z;
    };
    // Static to keep its capacity between calls; the pointers in it are meant only for the current
    // call, and the list is emptied at the start of the next.
    static std::vector<Item> items;
    items.clear();
    for (Renderer* r : Renderer::enabledRenderers())
        if (r->activeAndEnabled())
            items.push_back(
                {r, LayerIndex(r->sortingLayerName), r->sortingOrder, r->transform().position().z});
    // Layer decides first, then order, then depth with the larger z drawn earlier. Renderers equal
    // in all three keep their order in the enabled list, so their stacking doesn't flicker between
    // frames.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
    for (auto& item : items) DrawRenderer(*item.r, camera, target, transparent);
}

// Canvas world (screen pixels, y up) to target pixels (y down).
struct CanvasSpace {
    // Target pixels per screen pixel on each axis, as worked out by ScaleTo.
    Vector2 scale;
    float height;
    // With a scale of 0.5 and a target 300 high, the canvas point (100, 200) becomes (50, 200),
    // since 300 - 100 is 200.
    Vector2 ToPixel(Vector3 w) const { return {w.x * scale.x, height - w.y * scale.y}; }
};

// Gives the upright pixel box around the rectangle's four transformed corners. A rotated mask
// therefore clips to its bounding box, not to its slanted edges.
ClipRect ClipOf(const RectTransform& rt, const CanvasSpace& space) {
    const Rect r = rt.rect();
    const Vector3 corners[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& c : corners) {
        const Vector2 p = space.ToPixel(rt.transform().TransformPoint(c));
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    auto whole = [](float v) {
        // Infinities become limits beyond any usual target, and a value that isn't a number takes
        // the positive one. Finite values are clamped before the cast, because converting a float
        // outside the range of int is undefined.
        if (!std::isfinite(v)) return v < 0 ? -(1 << 30) : 1 << 30;
        return static_cast<int>(std::clamp(std::round(v), -1e9f, 1e9f));
    };
    return {whole(x0), whole(y0), whole(x1), whole(y1)};
}

void DrawImage(const Image& image, FrameBuffer& target, const CanvasSpace& space, const ClipRect& clip) {
    RectTransform* rt = RectTransform::Of(image.sceneObject());
    if (!rt || image.fill() <= 0) return;
    const Rect r = rt->rect();
    const float fill = image.fill();
    // Fill cuts the image from the right: a rectangle from -50 to 50 with fill 0.25 ends at -25.
    // The texture range is cut by the same share below, so the picture is cropped and not
    // squeezed.
    const float xMax = r.xMin() + (r.xMax() - r.xMin()) * fill;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const Sprite* sprite = image.sprite.get();
    std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
    if (texture && texture->width() > 0 && texture->height() > 0) {
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // The sprite's rectangle is in texture pixels: 64 to 128 in a texture 256 wide gives u
        // from 0.25 to 0.5. Without a usable texture the full 0 to 1 range stays.
        u0 = sprite->rect.xMin() / tw;
        u1 = sprite->rect.xMax() / tw;
        v0 = sprite->rect.yMin() / th;
        v1 = sprite->rect.yMax() / th;
    }
    const float uMax = u0 + (u1 - u0) * fill;
    const Vector3 corners[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {xMax, r.yMax(), 0}, {xMax, r.yMin(), 0}};
    // Listed in the same order as the corners, bottom left first and then by way of the top left;
    // the pairing breaks if only one list is reordered.
    const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {uMax, v1}, {uMax, v0}};
    RasterVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = space.ToPixel(rt->transform().TransformPoint(corners[i]));
        quad[i].x = p.x;
        quad[i].y = p.y;
        quad[i].uv = uvs[i];
    }
    // Two triangles that share the diagonal between corners 0 and 2.
    static const uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    // The image's own material, or the shared default that every other image draws with.
    const Material* material = image.material().get();
    const std::shared_ptr<const Shader> bound =
        ShaderOr(material ? material->shader() : nullptr, ShaderLibrary::kDefaultUi);
    const Shader& sh = *bound;
    ShadeState state;
    sh.Bind(PropertyLookup(material, nullptr), Sampler::Of(texture.get()), state);
    Rasteriser::DrawTriangles(target, quad, 4, kQuad, 6, sh, state, true, clip);
}

void DrawText(Text& text, FrameBuffer& target, const CanvasSpace& space, const ClipRect& clip) {
    if (!text.font()) return;
    // Has to come before the mesh is read, so that the vertices match the text's current state.
    text.UpdateGeometry();
    const VertexBuilder& mesh = text.mesh();
    const auto& verts = mesh.vertices();
    State& s = S();
    // The same scratch buffer serves the renderers; each draw refills it completely before use.
    s.vertices.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const UIVertex& u = verts[i];
        RasterVertex& v = s.vertices[i];
        const Vector2 p = space.ToPixel(text.transform().TransformPoint(u.position));
        v.x = p.x;
        v.y = p.y;
        v.uv = {u.uv0.x, u.uv0.y};
        v.uv2 = {u.uv1.x, u.uv1.y};
        v.color = u.color;
    }
    // Text takes no material: it looks up the registered text shader and samples the font's
    // texture.
    const std::shared_ptr<const Shader> bound = ShaderOr(nullptr, ShaderLibrary::kText);
    const Shader& sh = *bound;
    ShadeState state;
    sh.Bind(PropertyLookup(nullptr, nullptr), Sampler::Of(text.font()->texture()), state);
    Rasteriser::DrawTriangles(target, s.vertices.data(), s.vertices.size(), mesh.indices().data(),
                              mesh.indices().size(), sh, state, true, clip);
}

// Paints an object, then its children in order, so children cover their parent and later siblings
// cover earlier ones. The clip is passed by value: a mask narrows it for its own object and the
// subtree below, while siblings keep the wider one.
void DrawTree(SceneObject* object, FrameBuffer& target, const CanvasSpace& space, ClipRect clip) {
    // An inactive object hides its whole subtree, since the children aren't visited.
    if (!object->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(object);
    if (rt)
        if (auto* mask = object->GetComponent<RectMask>(); mask && mask->activeAndEnabled())
            clip = clip.Intersect(ClipOf(*rt, space));
    for (auto& c : object->components()) {
        if (c->IsDestroyed() || !c->activeAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get()))
            DrawImage(*image, target, space, clip);
        else if (auto* text = dynamic_cast<Text*>(c.get()))
            DrawText(*text, target, space, clip);
    }
    for (size_t i = 0; i < object->children().size(); ++i)
        DrawTree(object->children()[i].get(), target, space, clip);
}

std::vector<Canvas*> CanvasesBottomFirst() {
    std::vector<Canvas*> roots = Canvas::RootCanvasesTopmostFirst();
    // Later drawing covers earlier drawing, so the topmost canvas has to come last.
    std::reverse(roots.begin(), roots.end());
    return roots;
}

Vector2 ScaleTo(const FrameBuffer& target) {
    // At least 1, so that an empty screen can't cause a division by zero. A target 480 wide on a
    // screen 1920 wide gives a factor of 0.25.
    const float sw = static_cast<float>(std::max(Screen::width(), 1));
    const float sh = static_cast<float>(std::max(Screen::height(), 1));
    return {static_cast<float>(target.width()) / sw, static_cast<float>(target.height()) / sh};
}

// The camera that draws a screen-camera canvas: its world camera when that is a compositor camera.
const Camera* DrawingCamera(const Canvas& canvas) {
    // A null result means that no camera claims the canvas, and RenderFrame then draws it straight
    // onto the screen.
    if (canvas.renderMode != Canvas::RenderMode::ScreenSpaceCamera) return nullptr;
    return dynamic_cast<const Camera*>(canvas.worldCamera.get());
}

bool DrawsOnCamera(const Canvas& canvas, const Camera* camera) {
    // The null test matters because an unclaimed canvas also yields null and would otherwise match
    // a null camera.
    return camera != nullptr && DrawingCamera(canvas) == camera;
}

// Finds a target that can be written to. The result is null for a temporary that was never
// requested or is already released, and for a texture that isn't a RenderTexture.
std::shared_ptr<RenderTexture> Resolve(const RenderTargetId& id, Camera& camera) {
    switch (id.kind) {
        case RenderTargetId::Kind::CameraTarget:
            return camera.renderTarget();
        case RenderTargetId::Kind::Temporary: {
            auto it = S().temporaries.find(id.name);
            return it == S().temporaries.end() || !it->second.live ? nullptr : it->second.texture;
        }
        case RenderTargetId::Kind::Texture:
            return std::dynamic_pointer_cast<RenderTexture>(id.texture);
    }
    return nullptr;
}

std::shared_ptr<Texture> ResolveSource(const RenderTargetId& id, Camera& camera) {
    // Reading works from any kind of texture, so the cast to RenderTexture in Resolve is bypassed
    // here.
    if (id.kind == RenderTargetId::Kind::Texture) return id.texture;
    return Resolve(id, camera);
}

std::string Describe(const RenderTargetId& id) {
    switch (id.kind) {
        case RenderTargetId::Kind::CameraTarget:
            return "the camera target";
        case RenderTargetId::Kind::Temporary:
            return "\"" + id.name + "\"";
        default:
            return "a texture";
    }
}

void GetTemporary(const RenderCommand& c) {
    State& s = S();
    Temporary& slot = s.temporaries[c.name];
    // Marked live before the search below, which only considers released slots and so passes over
    // this one.
    slot.live = true;
    // A texture that still fits is used again as it is. Nothing here clears it, so old pixels stay
    // until a command overwrites them.
    if (!Fits(slot.texture.get(), c)) {
        slot.texture.reset();
        for (auto& [name, other] : s.temporaries)
            if (!other.live && Fits(other.texture.get(), c)) {
                // Moving empties the donor slot, so two names never share a texture. If "a" was
                // released at 256 x 256, a request for "b" with the same description takes it, and
                // "a" has to find another when it is next requested.
                slot.texture = std::move(other.texture);
                break;
            }
        if (!slot.texture)
            slot.texture = std::make_shared<RenderTexture>(c.width, c.height, c.depth, c.format, c.name);
    }
    // Set on each request, because a reused texture still carries the filter of its previous user.
    slot.texture->filterMode = c.filter;
}

void ReleaseTemporary(const std::string& name) {
    auto it = S().temporaries.find(name);
    // The texture stays in its slot for reuse, and an unknown name is ignored.
    if (it != S().temporaries.end()) it->second.live = false;
}

void BlitInto(const std::shared_ptr<Texture>& source, RenderTexture& destination, const Material* material) {
    std::shared_ptr<Texture> from = source;
    // A draw reading its own target reads a copy taken first.
    if (from.get() == &destination) {
        // Without the copy, pixels already written would be read back as input. The copy has no
        // depth bits, since only its colours are sampled.
        auto copy = std::make_shared<RenderTexture>(destination.width(), destination.height(), 0,
                                                    destination.format());
        copy->filterMode = destination.filterMode;
        copy->buffer() = destination.buffer();
        from = copy;
    }
    // Without a material the source is simply scaled to the size of the destination.
    if (!material) {
        Rasteriser::Copy(Sampler::Of(from.get()), destination.buffer());
        return;
    }
    const std::shared_ptr<const Shader> bound = ShaderOr(material->shader(), ShaderLibrary::kDefaultUi);
    const Shader& sh = *bound;
    ShadeState state;
    sh.Bind(PropertyLookup(material, nullptr), Sampler{}, state);
    // Assigned after Bind, so the source takes the place of whatever main texture Bind selected.
    state.main = Sampler::Of(from.get());
    // Shares ownership of the source, so a copy made above lives as long as the state that samples
    // it.
    state.keepMain = from;
    sh.Blit(state, destination.buffer());
}

void DrawLine(FrameBuffer& target, Vector2 a, Vector2 b, Color color) {
    // Ends far off the target (or not numbers) are not drawn, so every step stays an int.
    for (float v : {a.x, a.y, b.x, b.y})
        if (!(std::fabs(v) <= 1e6f)) return;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Stepping along the longer axis moves at most one pixel at a time, which leaves no gaps. From
    // (0,0) to (4,2) there are 4 steps, with x from 0 to 4 and y at 0, 0, 1, 1, 2.
    const float len = std::max(std::fabs(dx), std::fabs(dy));
    // At least one step, so a line of no length doesn't divide zero by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(len)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::floor(a.x + dx * t)),
                  y = static_cast<int>(std::floor(a.y + dy * t));
        target.Set(x, y, Rasteriser::Blend(color, target.Get(x, y)));
    }
}

void DrawOverlay(FrameBuffer& screen) {
    State& s = S();
    // Drawer components are called only while the application isn't playing; lines added by
    // AddOverlayLine are drawn in both cases.
    if (!Application::isPlaying()) {
        // Found first, called after: a drawer may change the tree.
        std::vector<Handle<Component>> drawers;
        SceneObject::ForEachLoaded([&](SceneObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto& c : o->components())
                if (!c->IsDestroyed() && c->activeAndEnabled() && dynamic_cast<OverlayDrawer*>(c.get()))
                    drawers.emplace_back(c.get());
        });
        // Each handle is checked again just before its call, since an earlier drawer may have
        // destroyed or disabled this one.
        for (auto& h : drawers)
            if (Component* c = h.get(); c && c->activeAndEnabled())
                dynamic_cast<OverlayDrawer*>(c)->OnDrawOverlay();
    }
    Camera* camera = Camera::main();
    if (camera && !s.lines.empty()) {
        // WorldToPixel answers in the camera's pixels, which differ from the screen's when the
        // camera renders at another size: 400 against 800 doubles the coordinates.
        const Vector2 k{
            static_cast<float>(screen.width()) / static_cast<float>(std::max(camera->pixelWidth(), 1)),
            static_cast<float>(screen.height()) / static_cast<float>(std::max(camera->pixelHeight(), 1))};
        for (auto& line : s.lines) {
            Vector2 a = camera->WorldToPixel(line.from), b = camera->WorldToPixel(line.to);
            DrawLine(screen, {a.x * k.x, a.y * k.y}, {b.x * k.x, b.y * k.y}, line.color);
        }
    }
    // Lines last for one frame, and are dropped even when there was no main camera to project
    // them.
    s.lines.clear();
}

}  // namespace

void Compositor::RenderCamera(Camera& camera) {
    State& s = S();
    CallHooks(camera);
    // A hook may just have disabled or destroyed the camera, so its state is checked after the
    // hooks have run.
    if (camera.IsDestroyed() || !camera.activeAndEnabled()) return;
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    const RenderTextureFormat format =
        camera.hdr() ? RenderTextureFormat::DefaultHDR : RenderTextureFormat::Default;
    if (camera.targetTexture) {
        camera.target_ = camera.targetTexture;
        // Records that the target is borrowed. Once targetTexture is removed, the branch below
        // makes a fresh target and leaves the borrowed one alone.
        camera.ownsTarget_ = false;
    } else if (!camera.ownsTarget_ || !camera.target_ || camera.target_->width() != w ||
               camera.target_->height() != h || camera.target_->format() != format) {
        // The camera's own target is kept from frame to frame and replaced only when its size or
        // format changes, for instance when hdr is switched.
        camera.target_ = std::make_shared<RenderTexture>(w, h, 24, format, "camera");
        camera.ownsTarget_ = true;
    }
    FrameBuffer& target = camera.target_->buffer();
    // Without a solid colour, a camera bound for the screen starts from what earlier cameras left
    // there, and one with a target texture draws over that texture's existing contents.
    if (camera.clearFlags == CameraClearFlags::SolidColor)
        target.Clear(camera.backgroundColor);
    else if (!camera.targetTexture)
        Rasteriser::Copy(Sampler::Of(s.screen, false), target);

    // Opaque renderers come first, so that command lists can read the finished opaque picture from
    // the camera target and transparent renderers blend over it.
    DrawRenderers(camera, target, false);
    // By index, without a copy of the attachments.
    for (size_t i = 0; i < camera.lists_.size(); ++i)
        if (camera.lists_[i].first == CameraEvent::BeforeForwardAlpha) {
            // The local pointer keeps the list alive while it runs, even if its attachment is
            // removed.
            std::shared_ptr<CommandList> list = camera.lists_[i].second;
            Execute(*list, camera);
        }
    DrawRenderers(camera, target, true);
    for (Canvas* canvas : CanvasesBottomFirst())
        if (DrawsOnCamera(*canvas, &camera)) DrawCanvas(*canvas, target, ScaleTo(target));

    // Replaces the whole screen with this camera's picture, which is why a camera without a solid
    // background copied the screen in first.
    if (!camera.targetTexture) Rasteriser::Copy(Sampler::Of(target, false), s.screen);
}

void Compositor::RenderFrame() {
    State& s = S();
    const int w = std::max(Screen::width(), 0), h = std::max(Screen::height(), 0);
    // The buffer is reallocated only when the screen size changes, or if it holds an hdr format.
    if (s.screen.width() != w || s.screen.height() != h || s.screen.hdr())
        s.screen = FrameBuffer(w, h, false);
    s.screen.Clear({0, 0, 0, 1});
    // Cameras run in the order of allCameras, each one seeing the screen its predecessors left.
    for (Camera* camera : Camera::allCameras()) RenderCamera(*camera);
    // A canvas whose camera is disabled falls back to the screen here, so it doesn't vanish along
    // with the camera.
    for (Canvas* canvas : CanvasesBottomFirst())
        if (const Camera* own = DrawingCamera(*canvas); !own || !own->activeAndEnabled())
            DrawCanvas(*canvas, s.screen, ScaleTo(s.screen));
    DrawOverlay(s.screen);
}

void Compositor::Execute(const CommandList& list, Camera& camera) {
    // Commands take effect strictly in order, so a temporary has to be requested before a Blit can
    // use it. The list isn't changed, and the same one can run again next frame.
    for (const RenderCommand& c : list.commands()) {
        switch (c.type) {
            case RenderCommand::Type::GetTemporary:
                GetTemporary(c);
                break;
            case RenderCommand::Type::ReleaseTemporary:
                ReleaseTemporary(c.name);
                break;
            case RenderCommand::Type::SetGlobalVector:
                Shader::SetGlobalVector(c.name, c.vector);
                break;
            case RenderCommand::Type::SetGlobalTexture:
                // The name is resolved at this moment: a temporary that isn't live at this point
                // publishes a null texture.
                Shader::SetGlobalTexture(c.name, ResolveSource(c.source, camera));
                break;
            case RenderCommand::Type::Blit: {
                std::shared_ptr<Texture> source = ResolveSource(c.source, camera);
                std::shared_ptr<RenderTexture> destination = Resolve(c.destination, camera);
                // A missing side costs only this copy; the warning names the source first if both
                // are absent, and the remaining commands still run.
                if (!source || !destination) {
                    Log::Warning("command list \"" + list.name + "\": no " +
                                 (source ? Describe(c.destination) : Describe(c.source)) + " to copy");
                    break;
                }
                BlitInto(source, *destination, c.material.get());
                break;
            }
        }
    }
}

const FrameBuffer& Compositor::screen() {
    return S().screen;
}

std::shared_ptr<RenderTexture> Compositor::temporary(const std::string& name) {
    // Follows the rule of Resolve: a released temporary reads as null although its texture is
    // still stored.
    auto it = S().temporaries.find(name);
    return it == S().temporaries.end() || !it->second.live ? nullptr : it->second.texture;
}

void Compositor::Blit(const std::shared_ptr<Texture>& source,
                      const std::shared_ptr<RenderTexture>& destination, const Material* material) {
    if (!destination) return;
    BlitInto(source, *destination, material);
    // The destination also becomes the active render texture; a null destination returns earlier
    // and leaves the active one unchanged.
    RenderTexture::SetActive(destination);
}

void Compositor::DrawCanvas(Canvas& canvas, FrameBuffer& target, Vector2 scale) {
    if (!canvas.activeAndEnabled()) return;
    CanvasSpace space{scale, static_cast<float>(target.height())};
    DrawTree(canvas.sceneObject(), target, space, ClipRect{});
}

void Compositor::SetSortingLayers(std::vector<std::string> names) {
    // LayerIndex falls back to "Default", so the list must contain it. Back, Front becomes
    // Default, Back, Front, which puts renderers with unknown layer names at the bottom.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    S().layers = std::move(names);
}

void Compositor::AddOverlayLine(Vector3 from, Vector3 to, Color color) {
    S().lines.push_back({from, to, color});
}
const std::vector<OverlayLine>& Compositor::overlayLines() {
    return S().lines;
}
SceneObject* Compositor::selected() {
    return S().selected.get();
}
void Compositor::SetSelected(SceneObject* object) {
    S().selected = object;
}

bool Compositor::WritePng(const std::string& path, std::string& error) {
    const FrameBuffer& fb = S().screen;
    if (fb.empty()) {
        error = "no frame has been drawn";
        return false;
    }
    const std::vector<uint8_t> rgba = fb.ToRgba8();
    const std::string png = PngEncoder::Encode(fb.width(), fb.height(), rgba.data());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Flushing before reporting success brings out write errors that would otherwise stay hidden
    // in the stream's buffer.
    if (png.empty() || !out.write(png.data(), static_cast<std::streamsize>(png.size())) || !out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Returns the shared state to its starting point and lets go of the active render texture. Targets
// held by cameras aren't touched, and the scratch buffers stay, since each draw refills them.
void Compositor::Reset() {
    State& s = S();
    s.screen = FrameBuffer();
    s.temporaries.clear();
    s.layers = {"Default"};
    s.lines.clear();
    s.selected = Handle<SceneObject>();
    RenderTexture::SetActive(nullptr);
}

}  // namespace VornEngine
