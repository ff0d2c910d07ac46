#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "engine/log/log.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/image_file.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/ui_draw_source.hpp"
#include "engine/screen/screen.hpp"

namespace engine {
namespace {

// Two programs share the fragment stage: one for plain meshes and batches, one for skinned meshes,
// so the common vertex stage stays lean (on a software driver it runs on the calling thread).
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBoneIndex;
layout(location = 5) in vec4 aBoneWeight;
uniform mat4 uViewProjection;
#ifdef SKINNED
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform mat4 uBones[64];
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#define TINT uTint
#else
// Per instance; draws without an instance array read the values last set by glVertexAttrib.
layout(location = 6) in mat4 aModel;
layout(location = 10) in mat3 aNormalMatrix;
layout(location = 13) in vec4 aTint;
#define MODEL aModel
#define NORMAL_MATRIX aNormalMatrix
#define TINT aTint
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#ifdef SKINNED
    mat4 skin = uBones[int(aBoneIndex.x)] * aBoneWeight.x + uBones[int(aBoneIndex.y)] * aBoneWeight.y
              + uBones[int(aBoneIndex.z)] * aBoneWeight.z + uBones[int(aBoneIndex.w)] * aBoneWeight.w;
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
    vec4 world = MODEL * position;
    vWorld = world.xyz;
    vNormal = NORMAL_MATRIX * normal;
    vUv = aUv;
    vColor = aColor * TINT;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uEmission;
uniform int uBlend;  // 0 opaque, 1 alpha, 2 additive
uniform bool uLit;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uToLight;  // unit vectors towards the key and the rim light
uniform vec3 uToRim;
uniform vec3 uLightColor;
uniform vec3 uRimColor;
uniform vec3 uAmbient;  // from above
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uTextured) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float diffuse = max(dot(n, uToLight), 0.0);
        vec3 halfway = normalize(uToLight + toEye);
        float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * 0.25 : 0.0;
        // The back light only reaches the edges the eye sees side-on, most on those turned towards it.
        float edge = 1.0 - max(dot(n, toEye), 0.0);
        float rim = smoothstep(0.5, 1.0, edge) * max(dot(n, uToRim) * 0.6 + 0.4, 0.0);
        vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
        // Light grazing an edge is partly reflected as it comes, so the rim is lighter than the surface.
        rgb = rgb * (ambient + uLightColor * diffuse) + uLightColor * specular +
              uRimColor * (rim * mix(rgb, vec3(1.0), 0.4));
    }
    rgb += uEmission;
    if (uBlend == 0) fragColor = vec4(rgb, base.a);
    else fragColor = vec4(rgb * base.a, uBlend == 1 ? base.a : 0.0);
}
)";

// The edge pass: the scene's picture drawn over the screen once more, each pixel on an edge blended
// with its neighbours along the edge (found from the brightness of the four diagonal neighbours).
// Far cheaper on a software driver than multisampling, whose shader variants alone cost hundreds of
// milliseconds at start-up.
const char* kEdgeVertexShader = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // one triangle over the screen
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kEdgeFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 offset) { return texture(uScene, vUv + offset * uTexel).rgb; }
// Unfiltered reads for the test of whether a pixel is on an edge at all: cheaper on a software driver.
vec3 Texel(ivec2 offset) {
    ivec2 last = textureSize(uScene, 0) - 1;
    return texelFetch(uScene, clamp(ivec2(gl_FragCoord.xy) + offset, ivec2(0), last), 0).rgb;
}
void main() {
    vec3 m = Texel(ivec2(0));
    // Named as if y ran down the screen; only their arrangement matters to the direction below.
    float nw = Luma(Texel(ivec2(-1, -1))), ne = Luma(Texel(ivec2(1, -1)));
    float sw = Luma(Texel(ivec2(-1, 1))), se = Luma(Texel(ivec2(1, 1))), c = Luma(m);
    float lo = min(c, min(min(nw, ne), min(sw, se))), hi = max(c, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) { fragColor = vec4(m, 1.0); return; }
    vec2 along = vec2(sw + se - nw - ne, nw + sw - ne - se);  // along the edge, across the gradient
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), -6.0, 6.0);
    vec3 inner = 0.5 * (At(along * (-1.0 / 6.0)) + At(along * (1.0 / 6.0)));
    vec3 outer = 0.5 * inner + 0.25 * (At(along * -0.5) + At(along * 0.5));
    float l = Luma(outer);
    fragColor = vec4(l < lo || l > hi ? inner : outer, 1.0);
}
)";

constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kBoneIndex = 4, kBoneWeight = 5, kModel = 6,
                 kNormalMatrix = 10, kTint = 13;
constexpr int kMeshFloats = 20;  // position 3, normal 3, uv 2, colour 4, bone index 4, bone weight 4
constexpr uint64_t kSweepEvery = 300;

GLuint Compile(GLenum type, const char* prelude, const char* source) {
    const GLuint shader = glCreateShader(type);
    const char* parts[] = {"#version 330 core\n", prelude, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

GLuint Link(const char* prelude, const char* vertex = kVertexShader, const char* fragment = kFragmentShader) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, "", fragment);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return p;
}

void Attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// The layout of RenderFrame::Vertex and UiVertex: position, uv, colour; the rest take defaults.
void FlatLayout(GLint positionSize, GLsizei stride) {
    Attribute(kPosition, positionSize, stride, 0);
    Attribute(kUv, 2, stride, static_cast<size_t>(positionSize) * sizeof(float));
    Attribute(kColor, 4, stride, static_cast<size_t>(positionSize + 2) * sizeof(float));
}

void MakeBuffers(GLuint& vao, GLuint& vbo, GLuint& ebo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
}

void FreeBuffers(GLuint& vao, GLuint& vbo, GLuint& ebo) {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    vao = vbo = ebo = 0;
}

// Per-instance attributes of the plain program: model matrix columns, normal matrix columns, tint.
constexpr GLsizei kInstanceFloats = 16 + 9 + 4;

void InstanceLayout(size_t offset) {
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + (16 + c * 3) * sizeof(float)));
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + 25 * sizeof(float)));
}

void EnableInstanceArrays() {
    for (GLuint a = kModel; a <= kTint; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    InstanceLayout(0);
}

// The one instance of a draw without an instance array (batches, the UI): placed as it is.
void FixedInstance(Color tint) {
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                         c == 3 ? 1.0f : 0.0f);
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3f(kNormalMatrix + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
    glVertexAttrib4f(kTint, tint.r, tint.g, tint.b, tint.a);
}

bool Mirrors(const glm::mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0;
}

const Texture* TextureOf(const RenderFrame::Look& look) {
    return look.texture ? look.texture->get() : nullptr;
}

// Whether two meshes can be instances of one draw: the same geometry and everything but the colour.
bool SameDraw(const RenderFrame::MeshItem& a, const RenderFrame::MeshItem& b) {
    return a.boneCount == 0 && b.boneCount == 0 && a.mesh == b.mesh &&
           a.range.firstIndex == b.range.firstIndex && a.range.indexCount == b.range.indexCount &&
           a.cull == b.cull && (!a.cull || Mirrors(a.model) == Mirrors(b.model)) &&
           a.look.lit == b.look.lit && a.look.blend == b.look.blend && a.look.emission == b.look.emission &&
           TextureOf(a.look) == TextureOf(b.look);
}

bool SameFlatLook(const RenderFrame::Look& a, const RenderFrame::Look& b) {
    return a.blend == b.blend && a.color == b.color && a.emission == b.emission &&
           TextureOf(a) == TextureOf(b);
}

void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    // Both blends are one premultiplied state (the shader zeroes alpha for additive), so the
    // software driver compiles one blending variant of each shader, not two.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// A linked program, where its uniforms are, and which look it last had set.
struct GlRenderer::Program {
    explicit Program(const char* prelude) : id(Link(prelude)) {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProjection = at("uViewProjection");
        model = at("uModel");
        normalMatrix = at("uNormalMatrix");
        bones = at("uBones");
        tint = at("uTint");
        emission = at("uEmission");
        blend = at("uBlend");
        lit = at("uLit");
        textured = at("uTextured");
        texture = at("uTexture");
        toLight = at("uToLight");
        toRim = at("uToRim");
        lightColor = at("uLightColor");
        rimColor = at("uRimColor");
        ambient = at("uAmbient");
        groundAmbient = at("uGroundAmbient");
        cameraPosition = at("uCameraPosition");
        glUseProgram(id);
        glUniform1i(texture, 0);
    }
    GLuint id;
    GLint viewProjection, model, normalMatrix, bones, tint, emission, blend, lit, textured, texture, toLight,
        toRim, lightColor, rimColor, ambient, groundAmbient, cameraPosition;
    const void* appliedLook = nullptr;
    uint64_t sceneFrame = 0;  // the frame whose camera and lights it has
};

GlRenderer::GlRenderer(bool smoothEdges) : plain(std::make_unique<Program>("")), smoothEdges(smoothEdges) {
    MakeBuffers(dynamicVao, dynamicVbo, dynamicEbo);
    FlatLayout(3, sizeof(RenderFrame::Vertex));
    MakeBuffers(uiVao, uiVbo, uiEbo);
    FlatLayout(2, sizeof(UiVertex));
    glBindVertexArray(0);
    glGenBuffers(1, &instanceVbo);
    static_assert(sizeof(RenderFrame::Vertex) == 9 * sizeof(float) && sizeof(UiVertex) == 8 * sizeof(float));
    static_assert(sizeof(Instance) == kInstanceFloats * sizeof(float));
}

GlRenderer::~GlRenderer() {
    if (!released)
        Log::Warning("GL renderer destroyed without ReleaseGpu(); its GPU objects are left behind");
}

void GlRenderer::ReleaseGpu() {
    if (released) return;
    for (auto& [id, m] : meshes) FreeBuffers(m.vao, m.vbo, m.ebo);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    meshes.clear();
    textures.clear();
    FreeBuffers(dynamicVao, dynamicVbo, dynamicEbo);
    FreeBuffers(uiVao, uiVbo, uiEbo);
    glDeleteBuffers(1, &instanceVbo);
    FreeSceneBuffer();
    glDeleteProgram(plain->id);
    if (skinned) glDeleteProgram(skinned->id);
    released = true;
}

void GlRenderer::Use(Program& program) {
    if (current == &program) return;
    current = &program;
    glUseProgram(program.id);
}

GlRenderer::Program& GlRenderer::Skinned() {
    // Made when first needed: linking is start-up time, and many scenes have no skinned mesh.
    if (!skinned) {
        skinned = std::make_unique<Program>("#define SKINNED 1\n");
        current = nullptr;
    }
    return *skinned;
}

void GlRenderer::UseInScene(Program& p) {
    Use(p);
    if (p.sceneFrame == frameNumber) return;
    p.sceneFrame = frameNumber;
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    auto vector = [](GLint at, Vector3 v) { glUniform3f(at, v.x, v.y, v.z); };
    auto color = [](GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); };
    vector(p.toLight, -glm::normalize(frame.lightDirection));
    vector(p.toRim, -glm::normalize(frame.rimDirection));
    color(p.lightColor, frame.lightColor);
    color(p.rimColor, frame.rimColor);
    color(p.ambient, frame.ambient);
    color(p.groundAmbient, frame.groundAmbient);
    glUniform3f(p.cameraPosition, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
}

const GlRenderer::GpuMesh& GlRenderer::MeshOnGpu(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.Id());
    GpuMesh& g = it->second;
    g.lastUsed = frameNumber;
    if (!added && g.version == mesh.Version()) return g;
    if (added) {
        MakeBuffers(g.vao, g.vbo, g.ebo);
        constexpr GLsizei stride = kMeshFloats * sizeof(float);
        Attribute(kPosition, 3, stride, 0);
        Attribute(kNormal, 3, stride, 3 * sizeof(float));
        Attribute(kUv, 2, stride, 6 * sizeof(float));
        Attribute(kColor, 4, stride, 8 * sizeof(float));
        Attribute(kBoneIndex, 4, stride, 12 * sizeof(float));
        Attribute(kBoneWeight, 4, stride, 16 * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        EnableInstanceArrays();
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    g.version = mesh.Version();
    const Mesh* source = &mesh;
    Mesh withNormals;
    if (mesh.normals.size() != mesh.vertices.size()) {
        withNormals = mesh;
        withNormals.ComputeNormals();
        source = &withNormals;
    }
    std::vector<float> data(mesh.vertices.size() * kMeshFloats);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        float* d = &data[v * kMeshFloats];
        const Vector3 p = mesh.vertices[v], n = source->normals[v];
        const Vector2 t = v < mesh.uv.size() ? mesh.uv[v] : Vector2(0);
        const Color c = v < mesh.colors.size() ? mesh.colors[v] : Color::White();
        const BoneWeight w = v < mesh.boneWeights.size() ? mesh.boneWeights[v] : BoneWeight{};
        const float values[kMeshFloats] = {p.x,
                                           p.y,
                                           p.z,
                                           n.x,
                                           n.y,
                                           n.z,
                                           t.x,
                                           t.y,
                                           c.r,
                                           c.g,
                                           c.b,
                                           c.a,
                                           static_cast<float>(w.boneIndex[0]),
                                           static_cast<float>(w.boneIndex[1]),
                                           static_cast<float>(w.boneIndex[2]),
                                           static_cast<float>(w.boneIndex[3]),
                                           w.weight[0],
                                           w.weight[1],
                                           w.weight[2],
                                           w.weight[3]};
        std::copy(std::begin(values), std::end(values), d);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    return g;
}

uint32_t GlRenderer::TextureOnGpu(const std::shared_ptr<Texture>* texture) {
    if (!texture || !*texture) return 0;
    const Texture& t = **texture;
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < static_cast<size_t>(t.width) * t.height * 4)
        return 0;
    GpuTexture& g = textures[&t];
    // An entry whose owner died belongs to an older texture that lived at the same address.
    const bool fresh = g.id == 0 || g.owner.expired();
    if (!fresh && g.version == t.version) return g.id;
    if (g.id == 0) glGenTextures(1, &g.id);
    g.owner = *texture;
    g.version = t.version;
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    // No mipmaps: on Mesa's software driver the first glGenerateMipmap costs a shader compile of
    // over 100 ms at start-up, and pictures here are drawn near their own size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    (*texture)->gpuId = g.id;
    return g.id;
}

void GlRenderer::ApplyLook(const RenderFrame::Look& look) {
    Program& p = *current;
    if (look.key && look.key == p.appliedLook) return;
    p.appliedLook = look.key;
    if (&p == skinned.get()) glUniform4f(p.tint, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform3f(p.emission, look.emission.r, look.emission.g, look.emission.b);
    glUniform1i(p.lit, look.lit ? 1 : 0);
    glUniform1i(p.blend, static_cast<int>(look.blend));
    const uint32_t texture = TextureOnGpu(look.texture);
    glUniform1i(p.textured, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
}

void GlRenderer::PlanScene() {
    draws.clear();
    instances.clear();
    sceneIndices.clear();
    auto addMesh = [this](uint32_t index, bool onTop) {
        const RenderFrame::MeshItem& item = frame.meshes[index];
        const SceneDraw* last = draws.empty() ? nullptr : &draws.back();
        if (last && !last->isBatch && last->onTop == onTop && SameDraw(frame.meshes[last->item], item)) {
            ++draws.back().count;
        } else {
            draws.push_back({false, index, static_cast<uint32_t>(instances.size()), 1, onTop});
        }
        instances.push_back({item.model, glm::inverseTranspose(glm::mat3(item.model)), item.look.color});
    };
    for (uint32_t i : frame.opaque) addMesh(i, false);
    opaqueDraws = draws.size();
    for (const RenderFrame::BlendedItem& b : frame.blended) {
        if (b.isMesh) {
            addMesh(b.index, b.onTop);
            continue;
        }
        const RenderFrame::BatchItem& batch = frame.batches[b.index];
        const SceneDraw* last = draws.size() > opaqueDraws ? &draws.back() : nullptr;
        if (!last || !last->isBatch || last->onTop != b.onTop ||
            !SameFlatLook(frame.batches[last->item].look, batch.look))
            draws.push_back({true, b.index, static_cast<uint32_t>(sceneIndices.size()), 0, b.onTop});
        const auto from = frame.indices.begin() + batch.firstIndex;
        sceneIndices.insert(sceneIndices.end(), from, from + batch.indexCount);
        draws.back().count += batch.indexCount;
    }
}

void GlRenderer::DrawMeshes(const SceneDraw& draw) {
    const RenderFrame::MeshItem& item = frame.meshes[draw.item];
    const GpuMesh& g = MeshOnGpu(*item.mesh);
    glBindVertexArray(g.vao);
    if (item.boneCount) {
        UseInScene(Skinned());
        ApplyLook(item.look);
        const Instance& i = instances[draw.first];
        glUniformMatrix4fv(skinned->model, 1, GL_FALSE, glm::value_ptr(i.model));
        glUniformMatrix3fv(skinned->normalMatrix, 1, GL_FALSE, glm::value_ptr(i.normalMatrix));
        glUniformMatrix4fv(skinned->bones, static_cast<GLsizei>(item.boneCount), GL_FALSE,
                           glm::value_ptr(frame.boneMatrices[item.boneOffset]));
    } else {
        UseInScene(*plain);
        ApplyLook(item.look);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        InstanceLayout(static_cast<size_t>(draw.first) * sizeof(Instance));
    }
    if (item.cull) {
        glEnable(GL_CULL_FACE);
        // A mirroring transform turns the winding over.
        glFrontFace(Mirrors(item.model) ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const void* firstIndex =
        reinterpret_cast<const void*>(static_cast<size_t>(item.range.firstIndex) * sizeof(uint32_t));
    const auto indexCount = static_cast<GLsizei>(item.range.indexCount);
    if (item.boneCount)
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, firstIndex);
    else
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, firstIndex,
                                static_cast<GLsizei>(draw.count));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(draw.count);
    stats.triangles += static_cast<int>(item.range.indexCount / 3 * draw.count);
}

void GlRenderer::DrawScene() {
    glViewport(static_cast<GLint>(frame.viewport.x), static_cast<GLint>(frame.viewport.y),
               static_cast<GLsizei>(frame.viewport.width), static_cast<GLsizei>(frame.viewport.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);

    PlanScene();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
    if (!sceneIndices.empty()) {
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(RenderFrame::Vertex)),
                     frame.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sceneIndices.size() * sizeof(uint32_t)),
                     sceneIndices.data(), GL_STREAM_DRAW);
    }
    SetBlend(BlendMode::Opaque);
    for (size_t d = 0; d < draws.size(); ++d) {
        const SceneDraw& draw = draws[d];
        // What is drawn on top comes last, and nothing nearer hides it.
        if (draw.onTop) glDisable(GL_DEPTH_TEST);
        if (!draw.isBatch) {
            if (d >= opaqueDraws) SetBlend(frame.meshes[draw.item].look.blend);
            DrawMeshes(draw);
            continue;
        }
        const RenderFrame::BatchItem& batch = frame.batches[draw.item];
        glBindVertexArray(dynamicVao);
        UseInScene(*plain);
        SetBlend(batch.look.blend);
        glDisable(GL_CULL_FACE);
        ApplyLook(batch.look);
        FixedInstance(batch.look.color);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(draw.first) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(draw.count / 3);
    }
    SetBlend(BlendMode::Opaque);
}

void GlRenderer::DrawUi(World& world) {
    uiList.clear();
    world.ForEachSystemOf<UiDrawSource>([this](UiDrawSource& source) { source.CollectUi(uiList); });
    const ScreenFrame window = Screen::Frame();
    DrawFlat(uiList, {static_cast<float>(window.x), static_cast<float>(window.y), static_cast<float>(window.width),
                      static_cast<float>(window.height)});
}

void GlRenderer::ShadeMargins() {
    const ScreenFrame w = Screen::Frame();
    marginList.clear();
    const float ww = static_cast<float>(w.windowWidth), wh = static_cast<float>(w.windowHeight);
    const float left = static_cast<float>(w.x), right = static_cast<float>(w.x + w.width);
    const float bottom = static_cast<float>(w.y), top = static_cast<float>(w.y + w.height);
    // The room seen beside the game is dimmed, so the eye stays on the game.
    constexpr Color kShade{0, 0, 0, 0.55f};
    auto band = [this, kShade](Vector2 lo, Vector2 hi) {
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        UiDrawItem item;
        item.vertices = {{{lo.x, lo.y}, {0, 0}, kShade},
                         {{hi.x, lo.y}, {1, 0}, kShade},
                         {{hi.x, hi.y}, {1, 1}, kShade},
                         {{lo.x, hi.y}, {0, 1}, kShade}};
        item.indices = {0, 1, 2, 0, 2, 3};
        marginList.push_back(std::move(item));
    };
    band({0, 0}, {left, wh});
    band({right, 0}, {ww, wh});
    band({left, 0}, {right, bottom});
    band({left, top}, {right, wh});
    DrawFlat(marginList, {0, 0, ww, wh});
}

void GlRenderer::DrawFlat(const UiDrawList& list, Rect target) {
    if (list.empty()) return;
    uiVertices.clear();
    uiIndices.clear();
    uiRanges.clear();
    for (const UiDrawItem& item : list) {
        const auto base = static_cast<uint32_t>(uiVertices.size());
        const auto first = static_cast<uint32_t>(uiIndices.size());
        uiVertices.insert(uiVertices.end(), item.vertices.begin(), item.vertices.end());
        for (uint32_t i : item.indices) uiIndices.push_back(base + i);
        uiRanges.push_back({first, static_cast<uint32_t>(item.indices.size())});
    }
    const glm::mat4 ortho = glm::ortho(0.0f, target.width, 0.0f, target.height, -1.0f, 1.0f);
    glViewport(static_cast<GLint>(target.x), static_cast<GLint>(target.y), static_cast<GLsizei>(target.width),
               static_cast<GLsizei>(target.height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Transparent);
    Use(*plain);
    Program& p = *plain;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(p.lit, 0);
    glUniform1i(p.blend, static_cast<int>(BlendMode::Transparent));
    glUniform3f(p.emission, 0, 0, 0);
    FixedInstance(Color::White());
    p.appliedLook = nullptr;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                 uiVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndices.size() * sizeof(uint32_t)),
                 uiIndices.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < list.size(); ++i) {
        const UiDrawItem& item = list[i];
        if (uiRanges[i].count == 0) continue;
        const uint32_t texture = TextureOnGpu(&item.texture);
        glUniform1i(p.textured, texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        if (item.hasClip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(item.clip.x + target.x), static_cast<GLint>(item.clip.y + target.y),
                      static_cast<GLsizei>(std::max(item.clip.width, 0.0f)),
                      static_cast<GLsizei>(std::max(item.clip.height, 0.0f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(uiRanges[i].count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(uiRanges[i].first) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(uiRanges[i].count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    SetBlend(BlendMode::Opaque);
}

bool GlRenderer::BindSceneBuffer() {
    if (!smoothEdges) return false;
    const ScreenFrame window = Screen::Frame();
    if (sceneFbo && sceneWidth == window.windowWidth && sceneHeight == window.windowHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glGenVertexArrays(1, &edgeVao);
        edgeProgram = Link("", kEdgeVertexShader, kEdgeFragmentShader);
        edgeTexel = glGetUniformLocation(edgeProgram, "uTexel");
        glUseProgram(edgeProgram);
        glUniform1i(glGetUniformLocation(edgeProgram, "uScene"), 0);
        current = nullptr;
    }
    sceneWidth = window.windowWidth;
    sceneHeight = window.windowHeight;
    // Sampled as the other textures are (linear, clamped), so the driver makes no sampler variant for it.
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth, sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Warning("no buffer to draw the scene into; it is drawn with hard edges");
    FreeSceneBuffer();
    smoothEdges = false;
    return false;
}

void GlRenderer::SmoothEdges() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sceneWidth, sceneHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Opaque);
    glUseProgram(edgeProgram);
    current = nullptr;
    glUniform2f(edgeTexel, 1.0f / static_cast<float>(sceneWidth), 1.0f / static_cast<float>(sceneHeight));
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(edgeVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);  // not in the stats: they count what the scene and the UI draw
}

void GlRenderer::FreeSceneBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteVertexArrays(1, &edgeVao);
    if (edgeProgram) glDeleteProgram(edgeProgram);
    sceneFbo = sceneColor = sceneDepth = edgeVao = edgeProgram = 0;
    sceneWidth = sceneHeight = 0;
}

void GlRenderer::Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frameNumber - it->second.lastUsed > kSweepEvery) {
            FreeBuffers(it->second.vao, it->second.vbo, it->second.ebo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Render(World& world, bool withOverlay) {
    if (released) return;
    ++frameNumber;
    stats = {};
    frame.Collect(world);

    // The first frame is drawn with hard edges: the edge pass's shaders are made after it is shown,
    // so they do not hold up the start.
    const bool smooth = frame.hasCamera && frameNumber > 1 && BindSceneBuffer();
    if (!smooth) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const ScreenFrame window = Screen::Frame();
    glViewport(0, 0, window.windowWidth, window.windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color clear = frame.hasCamera ? frame.clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE0);
    // Whoever drew last (the overlay) may have changed the program and the bound texture.
    current = nullptr;
    for (Program* p : {skinned.get(), plain.get()})
        if (p) p->appliedLook = nullptr;
    if (frame.hasCamera) DrawScene();
    // The UI after, left as it is: its edges are soft in its pictures already.
    if (smooth) SmoothEdges();
    if (window.width != window.windowWidth || window.height != window.windowHeight) ShadeMargins();
    DrawUi(world);
    glBindVertexArray(0);
    glUseProgram(0);
    current = nullptr;

    if (withOverlay && overlay) overlay->Render(world, stats);
    if (frameNumber % kSweepEvery == 0) Sweep();
}

std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    width = Screen::Frame().windowWidth;
    height = Screen::Frame().windowHeight;
    std::vector<uint8_t> bottomFirst(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<uint8_t> topFirst(bottomFirst.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomFirst[static_cast<size_t>(height - 1 - y) * row], row,
                    &topFirst[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;
    return topFirst;
}

bool GlRenderer::SaveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = ReadPixels(w, h);
    return ImageFile::WritePng(path, w, h, pixels);
}

}  // namespace engine
