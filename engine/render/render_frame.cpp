/*
 * Turns a world into the lists of draws for one camera. Collect empties the last frame, picks the
 * camera, copies its matrices and the lights, then goes through the renderers and sorts what they
 * gave. Mesh-like renderers become entries in `meshes`, listed by index in `opaque` or `blended`;
 * sprites, lines, shadows and particles are written as world-space quads into shared vertex and
 * index lists, and their batches are listed in `blended`. The camera's values must be set before
 * the renderers are visited, because depths and camera-facing quads are worked out from them.
 * Items point at meshes, textures and materials without owning them, so those must outlive the use
 * of the frame.
 */
#include "engine/render/render_frame.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"

namespace engine {
namespace {

// Holds the addresses of the material and of its texture pointer, not copies. The material's
// address is also the key by which Collect puts equal looks side by side.
RenderFrame::Look LookOf(const Material& m) {
    return {m.color, m.emission, &m.texture, m.lit, m.blend, &m};
}

// Sprites, lines, particles and text: unlit, and blended even when their material is opaque.
RenderFrame::Look FlatLookOf(const Material* m, const std::shared_ptr<Texture>* fallbackTexture) {
    // Without a material the look keeps its default colours and uses the fallback texture, which
    // may be null, as it is for lines.
    RenderFrame::Look look;
    look.lit = false;
    look.blend = BlendMode::Transparent;
    look.texture = fallbackTexture;
    if (m) {
        look.color = m->color;
        look.emission = m->emission;
        // Additive is the one blend taken over from the material; the others end up as
        // Transparent.
        if (m->blend == BlendMode::Additive) look.blend = BlendMode::Additive;
        if (m->texture) look.texture = &m->texture;
    }
    // No key: the same material may reach these draws with different textures.
    return look;
}

constexpr float kShadowLift = 0.01f;

// The middle of the mesh's bounds in world space, used to sort blended meshes by depth.
Vector3 Centre(const Mesh& mesh, const glm::mat4& model) {
    const auto [lo, hi] = mesh.Bounds();
    return Vector3(model * glm::vec4((lo + hi) * 0.5f, 1));
}

}  // namespace

// One instance stands in for every empty material slot, so a change to it shows on all meshes that
// lack a material.
const std::shared_ptr<Material>& RenderFrame::DefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Lit("Default", Color::White());
    return material;
}

namespace {

// A white dot whose alpha falls from the centre to nothing at the edge as `fall` of the distance.
std::shared_ptr<Texture> Dot(const char* name, float (*fall)(float distance)) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 32;
    t->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Pixel centres from -0.96875 to 0.96875, so the dot is symmetric about the picture's
            // middle.
            const float dx = (static_cast<float>(x) + 0.5f) / 16 - 1, dy = (static_cast<float>(y) + 0.5f) / 16 - 1;
            uint8_t* p = &t->rgba[static_cast<size_t>(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(255 * std::clamp(fall(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f)));
        }
    }
    return t;
}

}  // namespace

const std::shared_ptr<Texture>& RenderFrame::ParticleTexture() {
    static const std::shared_ptr<Texture> texture = Dot("ParticleDot", [](float d) {
        // Without the max, squaring would turn negative values positive again: in a corner d is
        // about 1.37, which would give an alpha of about 0.14 outside the dot.
        const float fall = std::max(1 - d, 0.0f);
        return fall * fall;
    });
    return texture;
}

const std::shared_ptr<Texture>& RenderFrame::ShadowTexture() {
    // Flatter in the middle than the particle dot, so a blob reads as a shadow, not a glow.
    static const std::shared_ptr<Texture> texture = Dot("ShadowDot", [](float d) {
        // Halfway out this gives 0.75 squared, about 0.56, where the particle dot has 0.25.
        const float fall = std::max(1 - d * d, 0.0f);
        return fall * fall;
    });
    return texture;
}

// The posed meshes in `baked` are left alone, as Collect fills them again from the first one on.
void RenderFrame::Clear() {
    hasCamera = false;
    meshes.clear();
    opaque.clear();
    batches.clear();
    vertices.clear();
    indices.clear();
    blended.clear();
    boneMatrices.clear();
}

float RenderFrame::DepthOf(Vector3 world) const {
    // Distance along the view direction, not straight to the camera, so things side by side on a
    // plane facing the camera sort as equally far. It is negative behind the camera.
    return glm::dot(world - cameraPosition, cameraForward);
}

void RenderFrame::AddMeshItem(MeshItem item, const Renderer& renderer) {
    const auto index = static_cast<uint32_t>(meshes.size());
    // An opaque mesh marked onTop goes in the blended list as well, since that list's order is
    // what puts it after the rest of the scene.
    if (item.look.blend == BlendMode::Opaque && !renderer.onTop) {
        opaque.push_back(index);
    } else {
        // A mesh with bone matrices has an identity model, so its bounds say nothing of where it
        // stands. Its place is taken from the translation of its first bone matrix, which must
        // therefore be in boneMatrices before this call.
        const Vector3 centre =
            item.boneCount ? Vector3(boneMatrices[item.boneOffset][3]) : Centre(*item.mesh, item.model);
        blended.push_back({true, index, renderer.drawOrder, DepthOf(centre), renderer.onTop});
    }
    // Added last, so that the index taken at the top is the item's own.
    meshes.push_back(item);
}

void RenderFrame::AddBatch(const Look& look, uint32_t firstIndex, const Renderer& renderer, Vector3 centre) {
    // The batch is whatever was added since firstIndex. A caller notes indices.size(), adds its
    // quads and then calls this, with no other quads in between.
    const auto count = static_cast<uint32_t>(indices.size()) - firstIndex;
    if (count == 0) return;
    // The leading false says the index is into `batches`; AddMeshItem passes true for `meshes`. It
    // is read before the batch is added, so it names the new one.
    blended.push_back(
        {false, static_cast<uint32_t>(batches.size()), renderer.drawOrder, DepthOf(centre), renderer.onTop});
    batches.push_back({look, firstIndex, count});
}

void RenderFrame::Quad(const Vector3 (&p)[4], const Vector2 (&uv)[4], const Color (&c)[4]) {
    const auto first = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], c[i]});
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must go round
    // the outline. Indices count from the start of the shared vertex list: a second quad gets 4,
    // 5, 6, 4, 6, 7.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void RenderFrame::Collect(const World& world) {
    Clear();
    Camera* camera = Camera::Main(world);
    // With no main camera, the first enabled one found is used.
    if (!camera) camera = world.FindFirst<Camera>([](const Camera& c) { return c.Enabled(); });
    // The lists are already empty and hasCamera is false, so nothing of the previous frame
    // remains.
    if (!camera) return;
    hasCamera = true;
    clearColor = camera->backgroundColor;
    view = camera->WorldToCameraMatrix();
    projection = camera->ProjectionMatrix();
    const ScreenFrame window = Screen::Frame();
    const Rect onScreen = camera->PixelRect();
    // The camera's rectangle is relative to the game's screen; adding the screen's place makes it
    // relative to the window.
    viewport = {onScreen.x + static_cast<float>(window.x), onScreen.y + static_cast<float>(window.y), onScreen.width,
                onScreen.height};
    // True when the window's size differs from that of the game's screen within it.
    const bool around = window.width != window.windowWidth || window.height != window.windowHeight;
    if (camera->rect == Rect{0, 0, 1, 1} && around) {
        // A camera that fills the screen fills its window too: the same view, seen on past the
        // screen's edges, so the window's margins show the room around the game.
        const Rect all{0, 0, static_cast<float>(window.windowWidth), static_cast<float>(window.windowHeight)};
        // Shrinks and shifts the projected picture so that the game stays on the same pixels while
        // -1 to 1 spans the window. For a screen 800 wide at x = 200 in a window 1000 wide, scale
        // is 0.8 and shift (400 + 800) / 1000 - 1 = 0.2. The left edge -1 then lands at -0.6,
        // which is pixel 200, and the right edge at 1, pixel 1000.
        const glm::vec2 scale(viewport.width / all.width, viewport.height / all.height);
        const glm::vec2 shift((2 * viewport.x + viewport.width) / all.width - 1,
                              (2 * viewport.y + viewport.height) / all.height - 1);
        glm::mat4 widen(1);
        widen[0][0] = scale.x;
        widen[1][1] = scale.y;
        widen[3][0] = shift.x;
        widen[3][1] = shift.y;
        // Multiplied on the left, so it acts after the projection. The shift sits in the last
        // column and is thus scaled by w, which keeps it constant after the perspective divide.
        projection = widen * projection;
        viewport = all;
    }
    const Transform& ct = camera->GetTransform();
    cameraPosition = ct.Position();
    cameraForward = ct.Forward();
    cameraRight = ct.Right();
    cameraUp = ct.Up();

    const Light* key = Light::Main(world, LightRole::Key);
    // Without a light the direction is still a unit vector and the colour is black, so it adds
    // nothing. The rim light below is handled the same way.
    lightDirection = key ? key->Direction() : Vector3(0, -1, 0);
    lightColor = key ? key->Radiance() : Color::Black();
    const Light* rim = Light::Main(world, LightRole::Rim);
    rimDirection = rim ? rim->Direction() : Vector3(0, 0, -1);
    rimColor = rim ? rim->Radiance() : Color::Black();
    ambient = SceneLighting::ambient;
    groundAmbient = SceneLighting::groundAmbient;

    // How many of the `baked` meshes this frame has used; the next renderer that needs one takes
    // the one at this index.
    size_t bakedUsed = 0;
    world.FindAll(renderers);
    for (const Renderer* r : renderers) {
        // aroundScreenOnly renderers are left out when the window has no margin around the screen.
        if (!r->Enabled() || !r->drawnInScene || (r->aroundScreenOnly && !around)) continue;
        const auto& materials = r->MaterialSlots();
        // A slot past the end of the list or left null gives the default material, so a mesh may
        // have more sub-meshes than its renderer has materials.
        auto materialAt = [&](int slot) -> const Material& {
            const auto i = static_cast<size_t>(slot);
            return i < materials.size() && materials[i] ? *materials[i] : *DefaultMaterial();
        };
        const Material* first = materials.empty() ? nullptr : materials.front().get();

        // The kinds are tried in turn and the first match draws; a renderer of none of these kinds
        // adds nothing.
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
            if (!mr->mesh || mr->mesh->triangles.empty()) continue;
            const glm::mat4 model = mr->GetTransform().LocalToWorldMatrix();
            for (int s = 0; s < mr->mesh->SubMeshCount(); ++s)
                AddMeshItem({mr->mesh.get(), mr->mesh->GetSubMesh(s), LookOf(materialAt(s)), model},
                            *r);
        } else if (const auto* sr = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            if (!sr->mesh || sr->mesh->triangles.empty()) continue;
            const Mesh* mesh = sr->mesh.get();
            uint32_t boneOffset = 0, boneCount = 0;
            glm::mat4 model = sr->GetTransform().LocalToWorldMatrix();
            // A skinned mesh takes one of three ways: drawn plain when it has no rig, given bone
            // matrices when its bones fit the limit, or else posed on the CPU.
            if (mesh->bindPoses.empty() || mesh->boneWeights.empty()) {
                // Not rigged: drawn as a plain mesh.
            } else if (mesh->bindPoses.size() <= static_cast<size_t>(SkinnedMeshRenderer::kMaxGpuBones)) {
                sr->ComputeSkinMatrices(skinScratch);
                // Taken before the insert, so it marks where this mesh's matrices start in the
                // list shared by all skinned meshes.
                boneOffset = static_cast<uint32_t>(boneMatrices.size());
                boneCount = static_cast<uint32_t>(skinScratch.size());
                boneMatrices.insert(boneMatrices.end(), skinScratch.begin(), skinScratch.end());
                // The bone matrices already take the vertices to the world; applying the transform
                // as well would move them twice.
                model = glm::mat4(1);
            } else {
                // Each renderer posed this frame needs its own mesh, as the items keep pointers
                // until they are drawn. The meshes are held by pointer, so they stay where they
                // are when the list grows.
                if (bakedUsed == baked.size()) baked.push_back(std::make_unique<Mesh>());
                Mesh& out = *baked[bakedUsed++];
                sr->PoseMesh(out);
                // From here on the posed copy is drawn, with its own sub-meshes and bounds. Its
                // vertices are already in the world, hence the identity model.
                mesh = &out;
                model = glm::mat4(1);
            }
            for (int s = 0; s < mesh->SubMeshCount(); ++s)
                AddMeshItem({mesh, mesh->GetSubMesh(s), LookOf(materialAt(s)), model, boneOffset, boneCount},
                            *r);
        } else if (const auto* tm = dynamic_cast<const TextMesh*>(r)) {
            const std::shared_ptr<Mesh>& mesh = tm->GetMesh();
            if (mesh->triangles.empty()) continue;
            const std::shared_ptr<Font>& font = tm->UsedFont();
            Look look = FlatLookOf(first, &font->Atlas());
            // Set again because FlatLookOf prefers the material's texture, while the letters'
            // texture coordinates only fit the font's atlas.
            look.texture = &font->Atlas();
            MeshItem item{mesh.get(), mesh->GetSubMesh(0), look, tm->GetTransform().LocalToWorldMatrix()};
            // Text stays visible from behind.
            item.cull = false;
            AddMeshItem(item, *r);
        } else if (const auto* sp = dynamic_cast<const SpriteRenderer*>(r)) {
            Vector3 p[4];
            Vector2 uv[4];
            if (!sp->Corners(p, uv)) continue;
            const glm::mat4 model = sp->GetTransform().LocalToWorldMatrix();
            // Batches are drawn without a model matrix, so the corners are moved to the world
            // here.
            for (Vector3& v : p) v = Vector3(model * glm::vec4(v, 1));
            Look look = FlatLookOf(first, &sp->GetSprite()->texture);
            // The sprite's own texture wins over one in the material; the material still gives
            // tint and blend.
            look.texture = &sp->GetSprite()->texture;
            const uint32_t start = static_cast<uint32_t>(indices.size());
            const Color c[4] = {sp->color, sp->color, sp->color, sp->color};
            Quad(p, uv, c);
            // Corners 0 and 2 are opposite, so their midpoint is the sprite's centre.
            AddBatch(look, start, *r, (p[0] + p[2]) * 0.5f);
        } else if (const auto* lr = dynamic_cast<const LineRenderer*>(r)) {
            const int n = lr->PositionCount();
            if (n < 2) continue;
            const glm::mat4 model = lr->worldSpace ? glm::mat4(1) : lr->GetTransform().LocalToWorldMatrix();
            // Gives point i in the world; for a line already in world space the matrix is the
            // identity.
            auto point = [&](int i) { return Vector3(model * glm::vec4(lr->GetPosition(i), 1)); };
            float total = 0;
            // Width, colour and u follow the length walked, not the point's number. Points at 0, 1
            // and 4 on a line give a total of 4, so the first segment covers 0 to 0.25 and the
            // second 0.25 to 1.
            for (int i = 1; i < n; ++i) total += glm::length(point(i) - point(i - 1));
            const uint32_t start = static_cast<uint32_t>(indices.size());
            float walked = 0;
            Vector3 centre(0);
            for (int i = 1; i < n; ++i) {
                const Vector3 a = point(i - 1), b = point(i);
                const float length = glm::length(b - a);
                // When all points coincide the total is 0; the fixed values 0 and 1 then avoid
                // dividing by it.
                const float t0 = total > 0 ? walked / total : 0;
                walked += length;
                const float t1 = total > 0 ? walked / total : 1;
                // Perpendicular to both the segment and the line to the camera, so each segment's
                // quad turns its flat side to the viewer.
                Vector3 side = glm::cross(b - a, cameraPosition - (a + b) * 0.5f);
                // The cross product vanishes when a segment has no length or points straight at
                // the camera, and normalizing it would divide by zero.
                side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : cameraRight;
                // Halved because the strip reaches this far to either side of the line.
                const float w0 = math::Lerp(lr->startWidth, lr->endWidth, t0) * 0.5f;
                const float w1 = math::Lerp(lr->startWidth, lr->endWidth, t1) * 0.5f;
                const Color c0 = math::Lerp(lr->startColor, lr->endColor, t0);
                const Color c1 = math::Lerp(lr->startColor, lr->endColor, t1);
                const Vector3 quad[4] = {a - side * w0, b - side * w1, b + side * w1, a + side * w0};
                const Vector2 uv[4] = {{t0, 0}, {t1, 0}, {t1, 1}, {t0, 1}};
                const Color colors[4] = {c0, c1, c1, c0};
                Quad(quad, uv, colors);
                centre += a + b;
            }
            // The loop added both ends of n - 1 segments, hence the division by 2 * (n - 1). Inner
            // points count twice, which is close enough for a sorting depth.
            AddBatch(FlatLookOf(first, nullptr), start, *r,
                     centre / (2.0f * static_cast<float>(n - 1)));
        } else if (const auto* cs = dynamic_cast<const ContactShadow*>(r)) {
            cs->Blobs(blobs);
            if (blobs.empty()) continue;
            const uint32_t start = static_cast<uint32_t>(indices.size());
            Vector3 centre(0);
            for (const ContactShadow::Blob& b : blobs) {
                // Lifted off the floor so the depth test keeps it in front of the floor's surface.
                const Vector3 c = b.centre + Vector3(0, kShadowLift, 0);
                const Vector3 x(b.radius, 0, 0), z(0, 0, b.radius);
                const Vector3 quad[4] = {c - x - z, c + x - z, c + x + z, c - x + z};
                static constexpr Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                // A blob's opacity scales the alpha only, so a fainter shadow keeps its colour.
                const Color shade{cs->color.r, cs->color.g, cs->color.b, cs->color.a * b.opacity};
                const Color colors[4] = {shade, shade, shade, shade};
                Quad(quad, uv, colors);
                centre += c;
            }
            // All blobs of one renderer make one batch with one depth, taken at their average
            // place.
            AddBatch(FlatLookOf(first, &ShadowTexture()), start, *r,
                     centre / static_cast<float>(blobs.size()));
        } else if (const auto* pe = dynamic_cast<const ParticleEffect*>(r)) {
            if (pe->ParticleCount() == 0) continue;
            const uint32_t start = static_cast<uint32_t>(indices.size());
            Vector3 centre(0);
            for (const ParticleEffect::Particle& p : pe->Particles()) {
                const Color c = pe->ColorOf(p);
                Vector3 quad[4];
                // The corners come in the order of the coordinates below, so the picture's u runs
                // along a stretched particle's length.
                pe->Corners(p, cameraRight, cameraUp, quad);
                static constexpr Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                const Color colors[4] = {c, c, c, c};
                Quad(quad, uv, colors);
                centre += p.position;
            }
            // The effect is sorted against other blended items as a whole, by the mean of its
            // particles' positions. Within the batch they are drawn in list order, not by depth.
            AddBatch(FlatLookOf(first, &ParticleTexture()), start, *r,
                     centre / static_cast<float>(pe->ParticleCount()));
        }
    }

    // Same mesh next to same mesh, so a back end can draw them as instances of one draw.
    std::sort(opaque.begin(), opaque.end(), [this](uint32_t a, uint32_t b) {
        // Only indices are sorted and `meshes` stays in place, so the indices held in `blended`
        // remain right.
        const MeshItem &x = meshes[a], &y = meshes[b];
        if (x.mesh->Id() != y.mesh->Id()) return x.mesh->Id() < y.mesh->Id();
        if (x.range.firstIndex != y.range.firstIndex) return x.range.firstIndex < y.range.firstIndex;
        // std::less gives a consistent order for unrelated pointers, which a plain < does not
        // promise.
        return std::less<const void*>()(x.look.key, y.look.key);
    });
    // Stable, so items that tie on all three tests keep the order in which they were collected,
    // and do not swap from frame to frame while that order holds.
    std::stable_sort(blended.begin(), blended.end(), [](const BlendedItem& a, const BlendedItem& b) {
        // onTop decides first, then drawOrder, and depth only between equals: an item with
        // drawOrder 0 at depth 2 is drawn before one with drawOrder 1 at depth 9.
        if (a.onTop != b.onTop) return b.onTop;
        if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
        // Farther items come first, so nearer ones blend over them.
        return a.depth > b.depth;
    });
}

}  // namespace engine
