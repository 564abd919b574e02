/*
 * Turns the registered canvases into a flat, ordered list of items and draws it through the render
 * device. Draw rebuilds the list through BuildDrawList, whose Collect walks each root canvas and
 * passes alpha and clip down the hierarchy. It then hands a prepared DrawCall to DrawBatched or
 * DrawEach, which read the same items and add the clip in pixels, the texture and the glyph quads.
 * Items hold raw pointers to texts and textures, so a list must not outlive the components it was
 * built from.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShader.h"

namespace engine {

namespace {

constexpr float ModeShape = 0, ModeTexture = 1, ModeText = 2;

/// The unit quad (centred, 1 × 1) stretched over `r`.
Matrix4x4 QuadOver(const RectTransform& rt, const Rect& r) {
    // The right-hand matrix applies first: it scales the unit quad and moves it to the rectangle's
    // centre. With r.x 0 and width 100, the corner at -0.5 lands on -50 + 50 = 0.
    return rt.localToWorldMatrix() *
           Matrix4x4::TRS({r.center().x, r.center().y, 0.0f}, Quaternion::identity(), {r.width, r.height, 1.0f});
}

// The size goes in z and w, leaving x and y for the caller's mode and shape. A mirrored scale is
// negative, hence the absolute values.
Vector4 PixelSize(const RectTransform& rt, const Rect& r) {
    const Vector3 s = rt.lossyScale();
    return {0, 0, std::fabs(r.width * s.x), std::fabs(r.height * s.y)};
}

} // namespace

UiRenderer& UiRenderer::Current() { return World::Current().Service<UiRenderer>(); }

UiRenderer::UiRenderer() {
    // The callback captures this, so the renderer must stay alive at the same address for as long
    // as the render system can call it.
    World::Current().Service<RenderSystem>().AddOverlay(
        [this](const std::shared_ptr<RenderDevice>& device, const Viewport& screen, const Viewport& pixels) {
            Draw(device, screen, pixels);
        });
}

void UiRenderer::Add(Canvas* canvas) {
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
}
// The list does not own its canvases and BuildDrawList dereferences each one, so a canvas has to
// be removed before it is destroyed.
void UiRenderer::Remove(Canvas* canvas) { std::erase(canvases, canvas); }

void UiRenderer::BuildDrawList(std::vector<Item>& out) const {
    out.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases)
        if (c->renderMode != RenderMode::WorldSpace && c->isRootCanvas() && c->rectTransform()) roots.push_back(c);
    // Sorting a local copy keeps the registration order in canvases intact, and the stable sort
    // falls back on it for equal sortingOrder.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) {
        // Groups above the canvas count too.
        const Transform* parent = c->transform()->parent();
        // Collect applies the canvas object's own groups itself, so the starting alpha is taken
        // from the parent.
        Collect(c->transform(), parent ? CanvasGroup::AlphaOf(parent->gameObject()) : 1.0f, nullptr, out);
    }
}

void UiRenderer::Collect(Transform* t, float alpha, const Rect* clip, std::vector<Item>& out) const {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Groups are folded in before the graphics, so they affect this object too. An incoming 0.5
    // and a group alpha of 0.5 give 0.25, or 0.5 when the group ignores its parents.
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->IsDestroyPending())
            alpha = (g->ignoreParentGroups ? 1.0f : alpha) * std::clamp(g->alpha, 0.0f, 1.0f);
    auto* rt = dynamic_cast<RectTransform*>(t);
    // Zero alpha skips only this object's graphics; the children are still visited, because a
    // group below with ignoreParentGroups starts again from 1.
    if (rt && alpha > 0.0f) {
        for (const auto& c : go->components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->isActiveAndEnabled()) continue;
            Item item;
            if (clip) {
                item.clipped = true;
                // Copied by value, since the pointer leads to a local variable of a calling
                // Collect that is gone once the list is drawn.
                item.clip = *clip;
            }
            item.color = graphic->color * graphic->tint;
            item.color.a *= alpha;
            if (item.color.a <= 0.0f) continue;
            Rect r = rt->rect();
            if (auto* image = dynamic_cast<ui::Image*>(graphic)) {
                const bool filled = image->type == ui::ImageType::Filled;
                if (filled && image->fillAmount <= 0.0f) continue;
                // Shrinks to the largest centred square: a 200 × 100 rectangle at x 0 becomes 100
                // × 100 at x 50.
                if (image->preserveAspect) {
                    const float side = std::min(r.width, r.height);
                    r = {r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
                }
                item.model = QuadOver(*rt, r);
                item.params = PixelSize(*rt, r);
                item.params.x = ModeShape;
                item.params.y = static_cast<float>(image->shape());
                // The shader's fill methods start at 1 and it cuts nothing for 0, so the enum
                // value is moved up by one.
                if (filled)
                    item.params2 = {static_cast<float>(image->fillMethod) + 1.0f, std::min(image->fillAmount, 1.0f),
                                    static_cast<float>(image->fillOrigin), image->fillClockwise ? 1.0f : 0.0f};
            } else if (auto* raw = dynamic_cast<ui::RawImage*>(graphic)) {
                item.model = QuadOver(*rt, r);
                item.params = PixelSize(*rt, r);
                // The render texture wins over the picture; with neither, the item stays a shape
                // of kind 0 and samples nothing.
                item.texture = raw->texture.get();
                item.picture = item.texture ? nullptr : raw->picture.get();
                const bool textured = item.texture || item.picture;
                item.kind = textured ? Item::Kind::Texture : Item::Kind::Shape;
                item.params.x = textured ? ModeTexture : ModeShape;
                item.params2 = {raw->uvRect.x, raw->uvRect.y, raw->uvRect.width, raw->uvRect.height};
            } else if (auto* text = dynamic_cast<ui::Text*>(graphic)) {
                if (text->text.empty()) continue;
                item.kind = Item::Kind::Text;
                // Glyph quads are already laid out in the rectangle's local space, so no stretch
                // of the unit quad is added.
                item.model = rt->localToWorldMatrix();
                item.params = {ModeText, 0, 0, 0};
                item.text = text;
            } else {
                continue;
            }
            out.push_back(item);
        }
    }
    // A scroll view shows its content only inside its viewport (and any view around it).
    Rect inner;
    // Done after this object's own graphics are collected, so the new clip reaches only the
    // children. The edges are read into locals before inner is overwritten, as clip may already
    // point at it. Views that do not overlap, say 0 to 100 inside 150 to 300, give width 0 rather
    // than -50.
    for (const auto& c : go->components())
        if (auto* scroll = dynamic_cast<const ui::ScrollRect*>(c.get()); scroll && scroll->isActiveAndEnabled()) {
            const Rect view = scroll->ViewRectOnScreen();
            const float x0 = clip ? std::max(view.x, clip->x) : view.x, y0 = clip ? std::max(view.y, clip->y) : view.y;
            const float x1 = clip ? std::min(view.xMax(), clip->xMax()) : view.xMax();
            const float y1 = clip ? std::min(view.yMax(), clip->yMax()) : view.yMax();
            inner = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            clip = &inner;
        }
    // Children follow their parent in the list and so paint over it; inner stays alive until these
    // calls return.
    for (Transform* child : t->children()) Collect(child, alpha, clip, out);
}

namespace {

/// The item's clip in the pass's pixels, whole pixels covering it.
void ClipState(const UiRenderer::Item& item, float sx, float sy, DrawState& state) {
    state.clip = item.clipped;
    if (!item.clipped) return;
    state.clipX = static_cast<int>(std::floor(item.clip.x * sx));
    state.clipY = static_cast<int>(std::floor(item.clip.y * sy));
    // The far edge is rounded up on its own, not derived from the width. For x 10.5, width 20 and
    // sx 0.5 the clip runs from 5 to 16, while a scaled width of 10 would stop at 15 and lose part
    // of a pixel.
    state.clipWidth = static_cast<int>(std::ceil(item.clip.xMax() * sx)) - state.clipX;
    state.clipHeight = static_cast<int>(std::ceil(item.clip.yMax() * sy)) - state.clipY;
}

// Without clipping the rectangle fields may hold leftovers from an earlier item, so they are
// compared only when clipping is on.
bool SameClip(const DrawState& a, const DrawState& b) {
    if (a.clip != b.clip) return false;
    return !a.clip || (a.clipX == b.clipX && a.clipY == b.clipY && a.clipWidth == b.clipWidth &&
                       a.clipHeight == b.clipHeight);
}

/// The picture an item samples; none for shapes (they sample nothing, so
/// they go with any picture).
TextureHandle PictureOf(const UiRenderer::Item& item, const std::shared_ptr<RenderDevice>& device, bool& drawable) {
    // False tells the caller to skip the item; an empty handle alone is not enough, because shapes
    // return one and are still drawn.
    drawable = true;
    if (item.kind == UiRenderer::Item::Kind::Texture) {
        std::string error;
        if (item.picture) {
            const TextureHandle t = item.picture->HandleOn(device, error);
            drawable = static_cast<bool>(t);
            return t;
        }
        const RenderTargetHandle target = item.texture->TargetOn(device, error);
        drawable = static_cast<bool>(target);
        return RenderDevice::TextureOf(target);
    }
    if (item.kind == UiRenderer::Item::Kind::Text) {
        // Laid out first: new glyphs may grow the atlas, and with it its texture.
        item.text->Layout();
        Font* font = Font::Default();
        drawable = font != nullptr;
        return font ? font->TextureOn(device) : TextureHandle{};
    }
    return {};
}

// Corners are transformed here on the CPU, because quads with different models share one draw.
void AddCorner(std::vector<QuadVertex>& out, const Matrix4x4& model, Vector3 at, float u, float v, const Color& color,
               const Vector4& params, const Vector4& params2) {
    const Vector3 p = model.MultiplyPoint(at);
    out.push_back({p.x, p.y, p.z, u, v, color, params, params2});
}

} // namespace

void UiRenderer::Draw(const std::shared_ptr<RenderDevice>& device, const Viewport& screen, const Viewport& pixels) {
    const auto start = std::chrono::steady_clock::now();
    BuildDrawList(items);
    stats.buildUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    stats.drawn = 0;
    stats.items = static_cast<int>(items.size());
    // The stats are already filled in at this point. The size checks also protect the divisions
    // for sx and sy below.
    if (items.empty() || !device || screen.width <= 0 || screen.height <= 0) return;
    DrawCall call;
    call.viewProjection = Matrix4x4::Ortho(0.0f, static_cast<float>(screen.width), 0.0f,
                                           static_cast<float>(screen.height), -10000.0f, 10000.0f);
    // With depth off, list order alone decides what lies on top; with culling off, mirrored
    // rectangles still show.
    call.state.depthTest = false;
    call.state.depthWrite = false;
    call.state.blend = BlendMode::Alpha;
    call.state.cull = CullMode::None;
    const float sx = static_cast<float>(pixels.width) / static_cast<float>(screen.width);
    const float sy = static_cast<float>(pixels.height) / static_cast<float>(screen.height);
    if (batching) DrawBatched(device, call, sx, sy);
    else DrawEach(device, call, sx, sy);
}

void UiRenderer::DrawBatched(const std::shared_ptr<RenderDevice>& device, DrawCall& call, float sx, float sy) {
    call.shader = device->ShaderFor(shaders::UiQuads);
    if (!call.shader) return;
    DrawState batchState = call.state;
    TextureHandle batchPicture;
    corners.clear();
    // Sends the collected corners with the state and picture they were gathered under, then clears
    // the picture so the next batch can take another.
    const auto flush = [&] {
        if (corners.empty()) return;
        call.state = batchState;
        call.texture = batchPicture;
        device->DrawQuads(call, corners);
        ++stats.drawn;
        corners.clear();
        batchPicture = {};
    };
    std::vector<ui::Text::Stretch> stretches;
    for (const Item& item : items) {
        bool drawable = true;
        const TextureHandle picture = PictureOf(item, device, drawable);
        if (!drawable) continue;
        DrawState state = call.state;
        ClipState(item, sx, sy, state);
        // An empty batchPicture fits with any picture. Under one clip, shape, picture A, shape,
        // picture B makes two draws: the first three items together, then B. The flush has to come
        // before batchState and batchPicture are replaced.
        if (!SameClip(state, batchState) || (picture && batchPicture && picture.id != batchPicture.id)) flush();
        batchState = state;
        if (picture) batchPicture = picture;
        if (item.kind != Item::Kind::Text) {
            const Color& c = item.color;
            // Four corners around the quad, with u and v from 0 to 1, which the shader uses to
            // locate a pixel within the shape.
            AddCorner(corners, item.model, {-0.5f, -0.5f, 0}, 0, 0, c, item.params, item.params2);
            AddCorner(corners, item.model, {0.5f, -0.5f, 0}, 1, 0, c, item.params, item.params2);
            AddCorner(corners, item.model, {0.5f, 0.5f, 0}, 1, 1, c, item.params, item.params2);
            AddCorner(corners, item.model, {-0.5f, 0.5f, 0}, 0, 1, c, item.params, item.params2);
            continue;
        }
        const MeshData& glyphs = item.text->Layout();
        item.text->ColorStretches(stretches);
        for (const ui::Text::Stretch& stretch : stretches) {
            Color c = item.color;
            // A stretch replaces the colour but keeps the item's alpha as a factor, so canvas
            // groups still fade tagged text.
            if (stretch.hasColor) c = {stretch.color.r, stretch.color.g, stretch.color.b, stretch.color.a * item.color.a};
            // Each glyph quad has four vertices: firstQuad 2 with quadCount 3 covers vertices 8 to
            // 19.
            for (std::size_t v = stretch.firstQuad * 4; v < (stretch.firstQuad + stretch.quadCount) * 4; ++v) {
                const Vertex& g = glyphs.vertices[v];
                AddCorner(corners, item.model, {g.px, g.py, g.pz}, g.u, g.v, c, item.params, item.params2);
            }
        }
    }
    // The last batch has no following item to trigger its flush.
    flush();
}

void UiRenderer::DrawEach(const std::shared_ptr<RenderDevice>& device, DrawCall& call, float sx, float sy) {
    call.shader = device->ShaderFor(shaders::Ui);
    if (!call.shader) return;
    const MeshHandle quad = device->MeshFor(*Mesh::Builtin(PrimitiveMesh::Quad));
    for (const Item& item : items) {
        call.model = item.model;
        call.color = item.color;
        call.params = item.params;
        call.params2 = item.params2;
        call.mesh = quad;
        // The same DrawCall serves the whole loop, so fields changed by one item are set again for
        // the next.
        call.texture = {};
        ClipState(item, sx, sy, call.state);
        if (item.kind == Item::Kind::Texture) {
            bool drawable = true;
            call.texture = PictureOf(item, device, drawable);
            if (!drawable) continue;
        } else if (item.kind == Item::Kind::Text) {
            Font* font = Font::Default();
            if (!font) continue;
            if (item.text->HasColoredRuns()) {
                const auto& runs = item.text->RunsOn(device);
                call.texture = font->TextureOn(device);
                for (const ui::Text::Run& run : runs) {
                    if (!run.mesh) continue;
                    call.mesh = run.mesh;
                    call.color = item.color;
                    if (run.hasColor) call.color = {run.color.r, run.color.g, run.color.b, run.color.a * item.color.a};
                    device->Draw(call);
                    ++stats.drawn;
                }
                // The runs are the complete text; falling through would draw it again.
                continue;
            }
            call.mesh = item.text->MeshOn(device);
            if (!call.mesh) continue;
            // Fetched after MeshOn, since laying out new glyphs may replace the atlas texture.
            call.texture = font->TextureOn(device);
        }
        device->Draw(call);
        ++stats.drawn;
    }
}

} // namespace engine
