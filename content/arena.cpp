#include "content/arena.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <tuple>

#include "boss/stay_in_view.hpp"
#include "content/looks.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "game/game_play.hpp"
#include "vocab/game_constants.hpp"

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

// Far and high enough, and looking down enough, that the whole floor between the walls is seen above
// the weapon bar: a fallen boss lies in sight wherever he lies.
constexpr Vector3 kCameraPosition{0, 4.5f, -13.5f};
constexpr Vector3 kCameraTarget{0, 3.3f, 0};
constexpr float kBackdropZ = 3.0f;  // the back wall
constexpr int kBackdropHeightPixels = 456;
constexpr float kFloorFrontZ = -7.0f;
constexpr const char* kFloorBoards = "floorBoards";
constexpr const char* kBgAround = "BgAround";

// The room's light, shared by the scene's lights and the walls painted into the backdrops, so the
// painted room and the lit floor and boss agree.
constexpr Vector3 kKeyAngles{40, -25, 0};  // from above, in front and to the right
constexpr float kKeyIntensity = 1.05f;
constexpr Color kSkyAmbient{0.36f, 0.37f, 0.43f, 1};
constexpr Color kGroundAmbient{0.25f, 0.21f, 0.18f, 1};  // the warm bounce off the boards
constexpr Vector3 kRimAngles{15, 170, 0};  // from behind the boss and a little above, towards the camera
constexpr Color kRimColor{0.80f, 0.88f, 1.0f, 1};
constexpr float kRimIntensity = 1.5f;

using glm::vec3;

vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The share of [x - w/2, x + w/2] that pulses [k, k + duty) (period 1) cover: stripes filtered over
// a texel's footprint w, so thin lines keep their weight in perspective instead of breaking up.
float Pulse(float x, float duty, float w) {
    auto integral = [duty](float t) {
        const float whole = std::floor(t);
        return whole * duty + std::min(t - whole, duty);
    };
    w = std::max(w, 1e-4f);
    return (integral(x + w * 0.5f) - integral(x - w * 0.5f)) / w;
}

// The share of [x - w/2, x + w/2] inside [lo, hi).
float Band(float x, float lo, float hi, float w) {
    w = std::max(w, 1e-4f);
    return std::clamp((std::min(x + w * 0.5f, hi) - std::max(x - w * 0.5f, lo)) / w, 0.0f, 1.0f);
}

// Darkening towards an inside corner at distance d: full `depth` at the corner, none from `reach`.
float Occlusion(float d, float reach, float depth) {
    const float t = std::clamp(1 - d / reach, 0.0f, 1.0f);
    return 1 - depth * t * t;
}

float Hash(int i) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// The light a surface facing `normal` gets, as the scene's shader gives it (the rim light only
// reaches edges, which flat walls have none of).
vec3 RoomLight(vec3 normal) {
    const vec3 toKey = -(engine::math::Euler(kKeyAngles) * engine::math::Forward);
    const vec3 ambient = glm::mix(Rgb(kGroundAmbient), Rgb(kSkyAmbient), normal.y * 0.5f + 0.5f);
    return ambient + vec3(kKeyIntensity * std::max(glm::dot(normal, toKey), 0.0f));
}

// What a wall's pattern is at one place along it (u, metres): the share of the texel in the
// paper's light stripe, in its pin line and in a dado panel. Found once per column of a picture.
struct Along {
    float stripe, pin, panel;
};

Along AlongWall(float u, float fu) {
    constexpr float kStripe = 0.6f, kPanel = 1.1f;
    return {Pulse(u / kStripe, 0.5f, fu / kStripe), Pulse(u / kStripe + 0.02f, 0.04f, fu / kStripe),
            Pulse(u / kPanel - 0.08f, 0.84f, fu / kPanel)};
}

// A wall at `along` and up y, filtered over the footprint fy: striped paper above a panelled dado
// with a rail, a skirting board, a cornice under the ceiling.
vec3 WallColor(const Along& along, float y, float fy) {
    const vec3 paperLight{0.36f, 0.47f, 0.52f}, paperDark{0.31f, 0.42f, 0.47f}, pin{0.62f, 0.60f, 0.48f};
    if (y > 2.8f && y < Arena::kCeilingY - 0.4f)  // the paper alone: most of the picture
        return glm::mix(glm::mix(paperDark, paperLight, along.stripe), pin, 0.55f * along.pin);
    vec3 c = glm::mix(glm::mix(paperDark, paperLight, along.stripe), pin, 0.55f * along.pin);
    const vec3 wood{0.34f, 0.22f, 0.15f};
    vec3 dado = wood * (0.9f + 0.14f * along.panel * Band(y, 0.55f, 2.25f, fy));
    dado = glm::mix(dado, wood * 1.35f, Band(y, 2.25f, 2.3f, fy) * along.panel);
    dado = glm::mix(dado, wood * 0.6f, Band(y, 0.5f, 0.55f, fy) * along.panel);
    c = glm::mix(c, dado, Band(y, -1, 2.5f, fy));
    c = glm::mix(c, wood * 0.55f, Band(y, 2.5f, 2.56f, fy));  // the shadow under the rail
    c = glm::mix(c, wood * 1.45f, Band(y, 2.56f, 2.72f, fy));
    c = glm::mix(c, wood * 0.7f, Band(y, -1, 0.3f, fy));
    c = glm::mix(c, wood * 1.2f, Band(y, 0.26f, 0.3f, fy));
    return glm::mix(c, vec3(0.78f, 0.76f, 0.70f), Band(y, Arena::kCeilingY - 0.35f, 99, fy));
}

// A small framed landscape on the back wall, centred at (x, y) and w wide; `c` is what is behind.
vec3 Picture(vec3 c, float px, float py, float x, float y, float w, float f) {
    const float h = w * 0.75f, dx = px - x, dy = py - y;
    if (std::abs(dx) > w / 2 + f || std::abs(dy) > h / 2 + f) return c;
    const float frame = Band(dx, -w / 2, w / 2, f) * Band(dy, -h / 2, h / 2, f);
    const float border = 0.07f;
    const float inside = Band(dx, -w / 2 + border, w / 2 - border, f) * Band(dy, -h / 2 + border, h / 2 - border, f);
    const float v = (dy + h / 2) / h;
    const float hill = 0.38f + 0.12f * std::sin(dx * 4.1f + x) + 0.05f * std::sin(dx * 9.7f);
    vec3 scene = glm::mix(vec3(0.93f, 0.78f, 0.55f), vec3(0.50f, 0.68f, 0.85f), std::clamp(v * 1.4f - 0.3f, 0.0f, 1.0f));
    scene = glm::mix(scene, vec3(0.27f, 0.42f, 0.30f), std::clamp((hill - v) / f * 0.4f + 0.5f, 0.0f, 1.0f));
    const vec3 gilt = vec3(0.55f, 0.42f, 0.22f) * (dy > 0 || dx < 0 ? 1.1f : 0.8f);
    return glm::mix(c, glm::mix(gilt, scene, inside), frame);
}

// Runs row(y) for every row of a picture, bands of rows on threads of their own: the pictures are
// made while the game starts, and each row stands alone.
template <class Row>
void ForEachRow(int height, const Row& row) {
    const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::jthread> threads;
    for (int b = 1; b < bands; ++b)
        threads.emplace_back([&row, b, bands, height] {
            for (int y = height * b / bands; y < height * (b + 1) / bands; ++y) row(y);
        });
    for (int y = 0; y < height / bands; ++y) row(y);
}

void Store(engine::Texture& texture, int x, int y, vec3 c) {
    uint8_t* p = &texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
    p[3] = 255;
}

std::shared_ptr<engine::Texture> NewTexture(const char* name, int width, int height) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<size_t>(width) * height * 4);
    return texture;
}

// The room as the camera sees it beyond the boss, painted onto the backdrop's plane: each texel
// looks from the camera through its point on that plane at the back wall, a side wall or the ceiling
// (at the walls that keep the boss in), so the corners and side walls are in true perspective for
// any width of picture. The floor in front is the scene's own; below it the picture shows boards.
// Start-up time: what depends only on the column (which wall, where along it) is found once a column.
// `heights` is how many of the camera's heights at the backdrop's depth the picture covers.
std::shared_ptr<engine::Sprite> Backdrop(const char* name, int width, int height, float heights) {
    auto texture = NewTexture(name, width, height);
    const float distance = kBackdropZ - kCameraPosition.z;
    const float visibleHeight = 2 * distance * std::tan(glm::radians(30.0f)) * heights;
    const float ppu = height / visibleHeight;
    const float texel = 1 / ppu;
    constexpr float kWall = Arena::kWallX, kCeiling = Arena::kCeilingY;
    const vec3 eye = kCameraPosition;
    const vec3 ceilingColor =
        vec3(0.74f, 0.72f, 0.66f) * (RoomLight({0, -1, 0}) + vec3(0.35f, 0.32f, 0.26f));  // and the lamp's
    const vec3 floorColor = vec3(0.42f, 0.29f, 0.19f) * RoomLight({0, 1, 0}) * 0.7f;
    struct Column {
        bool side;
        float t;       // where the ray meets the wall, as a share of the way to the backdrop
        float x, z;    // the wall's point
        Along along;
        vec3 light;    // the wall's, darkened towards the corner
    };
    std::vector<Column> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float px = ((x + 0.5f) / width - 0.5f) * width * texel;
        Column& c = columns[static_cast<size_t>(x)];
        c.side = std::abs(px) > kWall;
        if (c.side) {
            c.t = kWall / std::abs(px);
            c.x = std::copysign(kWall, px);
            c.z = eye.z + c.t * distance;
            // Along the wall the texel's footprint grows with the slant: dz/dx of the wall's point.
            c.along = AlongWall(c.z, distance * kWall / (px * px) * texel);
            c.light = RoomLight({-std::copysign(1.0f, px), 0, 0}) * Occlusion(kBackdropZ - c.z, 0.9f, 0.45f);
        } else {
            c = {false, 1, px, kBackdropZ, AlongWall(px, texel), RoomLight({0, 0, -1})};
            c.light *= Occlusion(kWall - std::abs(px), 0.9f, 0.45f);
        }
    }
    ForEachRow(height, [&](int y) {
        const float py = kCameraTarget.y + ((y + 0.5f) / height - 0.5f) * visibleHeight;
        const float v = (y + 0.5f) / height - 0.55f;
        for (int x = 0; x < width; ++x) {
            const Column& col = columns[static_cast<size_t>(x)];
            const float wallY = eye.y + col.t * (py - eye.y);
            vec3 c;
            if (wallY > kCeiling) {
                // The ray meets the ceiling before the wall.
                const float share = (kCeiling - eye.y) / (wallY - eye.y);
                const float cx = col.x * share, cz = eye.z + (col.z - eye.z) * share;
                c = ceilingColor * Occlusion(kWall - std::abs(cx), 0.8f, 0.4f) *
                    Occlusion(kBackdropZ - cz, 0.8f, 0.4f);
            } else if (wallY < 0) {
                c = floorColor;
            } else {
                const float fy = texel * col.t;
                c = WallColor(col.along, wallY, fy);
                if (!col.side) {
                    c = Picture(c, col.x, wallY, -2.35f, 4.3f, 1.05f, texel);
                    c = Picture(c, col.x, wallY, 2.4f, 4.6f, 0.85f, texel);
                    // A lamp's pool of light above the boss.
                    const float rx = col.x / 2.6f, ry = (wallY - 5.6f) / 3.2f, r2 = rx * rx + ry * ry;
                    c *= 1 + 0.32f / ((1 + r2) * (1 + r2));
                }
                c *= col.light * Occlusion(wallY, 0.7f, 0.4f) * Occlusion(kCeiling - wallY, 0.8f, 0.45f);
            }
            const float u = (x + 0.5f) / width - 0.5f;
            c *= 1 - 0.55f * u * u - 0.5f * v * v;  // a light vignette
            Store(*texture, x, y, c);
        }
    });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    sprite->pixelsPerUnit = ppu;
    return sprite;
}

// The floor's boards, running from the camera to the back wall, with staggered joints, a little
// grain, and shade where they meet the walls. Covers the floor's top from wall to wall.
std::shared_ptr<engine::Texture> FloorBoards() {
    constexpr int kWidth = 256, kDepth = 384;
    constexpr float kBoard = 0.4f, kGrain = 61;
    auto texture = NewTexture("floorBoards", kWidth, kDepth);
    const float floorWidth = 2 * Arena::kWallX, floorDepth = kBackdropZ - kFloorFrontZ;
    const float fx = floorWidth / kWidth, fz = floorDepth / kDepth;
    const vec3 oak{0.60f, 0.43f, 0.29f};
    struct Column {
        int board;
        float seam;   // the share of the texel off the gap between boards
        float sinGrain, cosGrain;
        float shade;  // towards the side walls
    };
    std::vector<Column> columns(kWidth);
    for (int col = 0; col < kWidth; ++col) {
        const float x = -Arena::kWallX + (col + 0.5f) * fx;
        const float across = x / kBoard + 0.5f;
        columns[static_cast<size_t>(col)] = {static_cast<int>(std::floor(across)),
                                             1 - Pulse(across - 0.02f, 0.04f, fx / kBoard),
                                             std::sin(x * kGrain), std::cos(x * kGrain),
                                             Occlusion(Arena::kWallX - std::abs(x), 0.7f, 0.45f)};
    }
    ForEachRow(kDepth, [&](int row) {
        const float z = kFloorFrontZ + (row + 0.5f) * fz;
        const float backShade = Occlusion(kBackdropZ - z, 0.8f, 0.5f);
        int lastBoard = std::numeric_limits<int>::min();
        float length = 1, along = 0, joint = 1, tone = 1, sinPhase = 0, cosPhase = 1;
        for (int col = 0; col < kWidth; ++col) {
            const Column& c = columns[static_cast<size_t>(col)];
            if (c.board != lastBoard) {  // what one board has along this row
                lastBoard = c.board;
                length = 2.4f + Hash(c.board) * 1.2f;
                along = (z + Hash(c.board + 101) * length) / length;
                joint = 1 - Pulse(along - 0.005f, 0.01f, fz / length);
                tone = 0.82f + 0.26f * Hash(c.board * 31 + static_cast<int>(std::floor(along)));
                const float phase = 2.5f * std::sin(z * 1.3f + static_cast<float>(c.board));
                sinPhase = std::sin(phase);
                cosPhase = std::cos(phase);
            }
            const float grain = 1 + 0.06f * (c.sinGrain * cosPhase + c.cosGrain * sinPhase);
            const vec3 color = oak * (tone * grain * (0.45f + 0.55f * c.seam * joint) * backShade * c.shade);
            Store(*texture, col, row, color);
        }
    });
    return texture;
}

SceneObject& Solid(engine::World& world, const char* name, Vector3 centre, Vector3 size,
                   std::shared_ptr<engine::Material> look) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider>(size);
    if (look) {
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveMesh::Box(size);
        r.SetMaterial(std::move(look));
    }
    return o;
}

SceneObject& Marker(engine::World& world, const std::string& name, Vector3 at,
                    engine::Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    if (parent)
        o.GetTransform().SetLocalPosition(at);
    else
        o.GetTransform().SetPosition(at);
    return o;
}

engine::ParticleEffect& Effect(SceneObject& o, engine::ParticleShape shape, Color start, Color end,
                               engine::BlendMode blend) {
    auto& effect = o.AddComponent<engine::ParticleEffect>();
    effect.startColor = start;
    effect.endColor = end;
    effect.randomRotation = true;
    effect.SetLook(shape, blend);
    return effect;
}

// The dialog bubble: a white panel with a tail pointing down at the boss, and the line in it. The
// panel, the tail and the line sit on "bubbleBody", which keeps them on the screen, and are drawn over
// everything else in the scene.
void Bubble(engine::World& world, Arena& arena) {
    SceneObject& bubble = world.CreateObject("textBoss");
    bubble.GetTransform().SetPosition({0, 6.4f, 0.23f});
    SceneObject& body = world.CreateObject("bubbleBody", &bubble.GetTransform());
    auto white = engine::Material::Unlit("bubble", {1, 1, 1, 0.95f}, engine::BlendMode::Transparent);
    SceneObject& panel = world.CreateObject("bubblePanel", &body.GetTransform());
    auto& panelRenderer = panel.AddComponent<engine::MeshRenderer>();
    panelRenderer.mesh = engine::PrimitiveMesh::Quad({4.6f, 1.4f});
    panelRenderer.SetMaterial(white);
    panelRenderer.onTop = true;
    SceneObject& tail = world.CreateObject("bubbleTail", &body.GetTransform());
    tail.GetTransform().SetLocalPosition({-0.6f, -1.0f, 0.01f});
    tail.GetTransform().SetLocalEulerAngles({0, 0, 160});
    auto& tailRenderer = tail.AddComponent<engine::MeshRenderer>();
    tailRenderer.mesh = engine::PrimitiveMesh::Cone(0.3f, 0.7f, 3);
    tailRenderer.SetMaterial(white);
    tailRenderer.onTop = true;
    SceneObject& line = world.CreateObject("txtDialog", &body.GetTransform());
    line.GetTransform().SetLocalPosition({0, 0, -0.02f});
    auto& text = line.AddComponent<engine::TextMesh>();
    text.lineHeight = 0.42f;
    text.wrapWidth = 4.2f;  // inside the panel; the data's longest lines take two
    text.color = {0.1f, 0.07f, 0.06f, 1};
    text.onTop = true;
    auto& inView = body.AddComponent<StayInView>();
    inView.part = panelRenderer;
    inView.pointer = tail.GetTransform();
    arena.textBoss = bubble;
    arena.txtDialog = text;
    arena.bubbleInView = inView;
}

// Bee stings stuck in the boss, shown after a bee hit: each a black sting leaning out of a red
// swollen welt.
SceneObject& Stings(engine::World& world, const char* name, engine::Transform& bone, Vector3 at, int count) {
    SceneObject& group = Marker(world, name, at, &bone);
    auto welt = engine::Material::Lit("stingWelt", {0.88f, 0.42f, 0.38f, 1});
    auto black = engine::Material::Lit("beeBlack", {0.08f, 0.07f, 0.05f, 1});
    const auto weltMesh = engine::PrimitiveMesh::Sphere(0.085f, 12, 8);
    constexpr float kLength = 0.34f;
    const auto stingMesh = engine::PrimitiveMesh::Cone(0.036f, kLength, 8);
    // How far each leans from straight out, so that none is seen end on.
    constexpr float kLean[] = {-50, 30, 60};
    for (int i = 0; i < count; ++i) {
        const float k = static_cast<float>(i) - (static_cast<float>(count) - 1) / 2;
        // Its +y stands out of the body, towards the viewer.
        SceneObject& mark =
            world.CreateObject(std::string(name) + "Bee" + std::to_string(i), &group.GetTransform());
        mark.GetTransform().SetLocalPosition({0.22f * k, 0.12f * static_cast<float>(i % 2), -0.03f});
        mark.GetTransform().SetLocalEulerAngles({-90, 0, 0});
        SceneObject& swelling = world.CreateObject("welt", &mark.GetTransform());
        swelling.GetTransform().SetLocalScale({1, 0.4f, 1});
        auto& weltRenderer = swelling.AddComponent<engine::MeshRenderer>();
        weltRenderer.mesh = weltMesh;
        weltRenderer.SetMaterial(welt);
        // Tip in the welt, leaning out; the cone's tip is its +y, so it is turned past a half turn.
        const float lean = kLean[i % 3];
        const Vector3 out{-std::sin(glm::radians(lean)), std::cos(glm::radians(lean)), 0};
        SceneObject& sting = world.CreateObject("sting", &mark.GetTransform());
        sting.GetTransform().SetLocalPosition(out * (kLength * 0.5f));
        sting.GetTransform().SetLocalEulerAngles({0, 0, lean + 180});
        auto& stingRenderer = sting.AddComponent<engine::MeshRenderer>();
        stingRenderer.mesh = stingMesh;
        stingRenderer.SetMaterial(black);
    }
    group.SetActive(false);
    return group;
}

}  // namespace

void AddBackdrops(ContentCatalog& catalog) {
    catalog.Add(Backdrop("BgSmall", 264, kBackdropHeightPixels, 1));
    catalog.Add(Backdrop("BgLarge", 350, kBackdropHeightPixels, 1));
    // Seen only beside the game, dimmed, in windows of another shape: wide enough for 21:9 and tall
    // enough for a phone of 9:21, and soft.
    catalog.Add(Backdrop(kBgAround, 540, 330, 1.45f));
    auto boards = std::make_shared<engine::Sprite>();
    boards->name = kFloorBoards;
    boards->texture = FloorBoards();
    boards->rect = {0, 0, static_cast<float>(boards->texture->width), static_cast<float>(boards->texture->height)};
    catalog.Add(boards);
}

Arena BuildArena(engine::World& world, const ContentCatalog& catalog) {
    Arena arena;
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition(kCameraPosition);
    camera.GetTransform().LookAt(kCameraTarget);
    arena.camera = camera;

    SceneObject& light = world.CreateObject("Key Light");
    light.AddComponent<engine::Light>().intensity = kKeyIntensity;
    light.GetTransform().SetEulerAngles(kKeyAngles);
    SceneObject& rimLight = world.CreateObject("Rim Light");
    auto& rim = rimLight.AddComponent<engine::Light>();
    rim.role = engine::LightRole::Rim;
    rim.color = kRimColor;
    rim.intensity = kRimIntensity;
    rimLight.GetTransform().SetEulerAngles(kRimAngles);
    engine::SceneLighting::ambient = kSkyAmbient;
    engine::SceneLighting::groundAmbient = kGroundAmbient;

    SceneObject& backdrop = world.CreateObject("Background");
    backdrop.GetTransform().SetPosition({0, kCameraTarget.y, kBackdropZ});
    auto& picture = backdrop.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(catalog.FindSprite("BgSmall"));
    auto& play = backdrop.AddComponent<GamePlay>();
    play.Bg = picture;
    play.BgSmall = catalog.FindSprite("BgSmall");
    play.BgLarge = catalog.FindSprite("BgLarge");
    arena.backdrop = backdrop;
    SceneObject& around = world.CreateObject("BackgroundAround");
    around.GetTransform().SetPosition({0, kCameraTarget.y, kBackdropZ + 0.05f});
    auto& aroundPicture = around.AddComponent<engine::SpriteRenderer>();
    aroundPicture.SetSprite(catalog.FindSprite(kBgAround));
    aroundPicture.aroundScreenOnly = true;

    const float floorDepth = kBackdropZ - kFloorFrontZ;
    SceneObject& floor = Solid(world, "Floor", {0, -0.5f, (kBackdropZ + kFloorFrontZ) / 2},
                               {2 * Arena::kWallX + 3, 1, floorDepth}, nullptr);
    // Seen, it is only its top from wall to wall: beyond the side walls the backdrop shows the walls.
    auto& boards = floor.AddComponent<engine::MeshRenderer>();
    boards.mesh = engine::PrimitiveMesh::Plane({2 * Arena::kWallX, floorDepth}, 1);
    for (Vector3& v : boards.mesh->vertices) v.y += 0.5f;
    boards.SetMaterial(engine::Material::Lit("floor", Color::White()));
    if (auto picture = catalog.FindSprite(kFloorBoards)) boards.GetMaterial()->texture = picture->texture;
    floor.SetTag("Ground");
    // Its own layer: the projectiles meet the floor but pass the walls, which keep the ragdoll in.
    floor.SetLayer(Layers::Ground);
    arena.floor = floor;
    // Walls are unseen: the backdrop shows the room, the colliders keep the boss in the picture.
    Solid(world, "WallLeft", {-Arena::kWallX - 1, 5, 0}, {2, 14, 6}, nullptr);
    Solid(world, "WallRight", {Arena::kWallX + 1, 5, 0}, {2, 14, 6}, nullptr);
    Solid(world, "WallBack", {0, 5, 2.5f}, {2 * Arena::kWallX + 4, 14, 1}, nullptr);
    Solid(world, "WallFront", {0, 5, -2.5f}, {2 * Arena::kWallX + 4, 14, 1}, nullptr);
    Solid(world, "Ceiling", {0, Arena::kCeilingY + 1, 0}, {2 * Arena::kWallX + 4, 2, 6}, nullptr);
    for (auto [name, at] :
         {std::pair{"GroundUp", Vector3(0, Arena::kCeilingY, 0)}, std::pair{"GroundDown", Vector3(0, 0, 0)},
          std::pair{"GroundLeft", Vector3(-Arena::kWallX, 2, 0)},
          std::pair{"GroundRight", Vector3(Arena::kWallX, 2, 0)}})
        arena.grounds.push_back(Marker(world, name, at));

    arena.posStartBoss = Marker(world, "posStartBoss", {0, 0, 0}).GetTransform();
    arena.posStart = Marker(world, "posStart", {0, 1.2f, -3.5f});
    arena.followBossTrans = Marker(world, "followBossTrans", {0, 1.6f, 0}).GetTransform();

    arena.boss = BuildBossRig(world, catalog, arena.posStartBoss->Position());
    engine::Transform& pelvis = arena.boss.Bone("Pelvis");
    engine::Transform& chest = arena.boss.Bone("Chest");
    arena.bossBoxMiddle = Marker(world, "bossBoxMiddle", {0, 0.2f, 0}, &pelvis).GetTransform();
    arena.lightingObj = Marker(world, "lightingObj", {0, 0.45f, -0.3f}, &chest);

    SceneObject& smoke = Marker(world, "bossSmoke", {0, 0.3f, -0.2f}, &chest);
    smoke.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    auto& puff = Effect(smoke, engine::ParticleShape::Smoke, {0.2f, 0.18f, 0.17f, 0},
                        {0.45f, 0.45f, 0.45f, 0}, engine::BlendMode::Transparent);
    puff.midColor = Color{0.2f, 0.18f, 0.17f, 0.75f};
    puff.midColorAt = 0.25f;
    puff.emissionRate = 18;
    puff.lifetime = 1.6f;
    puff.lifetimeRandomness = 0.3f;
    puff.speed = 1.1f;
    puff.spreadAngle = 25;
    puff.emitRadius = 0.25f;
    puff.drag = 0.5f;
    puff.startSize = 0.35f;
    puff.endSize = 1.8f;
    puff.sizeCurve = 0.6f;
    puff.spinSpeed = 40;
    puff.gravity = -0.1f;
    smoke.SetActive(false);
    arena.bossSmoke = smoke;

    SceneObject& glow = Marker(world, "fxLightingDot", {0, 0.45f, -0.35f}, &chest);
    // Blended, so it shows blue on the white skeleton too.
    auto& sparks = Effect(glow, engine::ParticleShape::Flare, {0.55f, 0.8f, 1, 0.85f}, {0.3f, 0.5f, 1, 0},
                          engine::BlendMode::Transparent);
    sparks.emissionRate = 30;
    sparks.lifetime = 0.16f;
    sparks.speed = 0.3f;
    sparks.spreadAngle = 180;
    sparks.emitRadius = 0.3f;
    sparks.startSize = 0.7f;
    sparks.endSize = 1.3f;
    sparks.sizeRandomness = 0.3f;
    glow.SetActive(false);
    arena.fxLightingDot = glow;

    arena.stringedParent = Stings(world, "stringedParent", chest, {0, 0.5f, -0.42f}, 3).GetTransform();
    arena.stringedHand =
        Stings(world, "stringedHand", arena.boss.Bone("LowerArm_R"), {0, -0.4f, -0.1f}, 1).GetTransform();
    Bubble(world, arena);

    // Where the body is near the floor it is set on it: blobs under the pelvis, chest, head, hands and feet.
    auto& shadow = world.CreateObject("bossShadow").AddComponent<engine::ContactShadow>();
    shadow.fadeHeight = 2.6f;
    shadow.opacity = 0.75f;
    // Cast back from the key light, but steeper than it: long shadows would need their shapes.
    shadow.direction = engine::math::Euler(kKeyAngles) * engine::math::Forward + Vector3(0, -0.8f, 0);
    const std::tuple<const char*, Vector3, float> casters[] = {
        {"Pelvis", {0, 0, 0}, 0.9f},         {"Chest", {0, 0.3f, 0}, 0.9f},
        {"Head", {0, 0.3f, 0}, 0.55f},       {"LowerArm_L", {0, -0.5f, 0}, 0.3f},
        {"LowerArm_R", {0, -0.5f, 0}, 0.3f}, {"LowerLeg_L", {0, -0.62f, 0}, 0.55f},
        {"LowerLeg_R", {0, -0.62f, 0}, 0.55f},
    };
    for (const auto& [bone, offset, radius] : casters)
        shadow.casters.push_back({arena.boss.Bone(bone), offset, radius});
    arena.shadow = shadow;
    return arena;
}

}  // namespace content
