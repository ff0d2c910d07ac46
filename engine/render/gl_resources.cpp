// The GPU copies of meshes and textures: uploaded when first drawn or changed, freed once unused.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_state.hpp"

namespace engine {

using namespace gpu;

namespace {
// Serves both as the number of frames between sweeps and as the age a mesh must exceed to be
// freed. A mesh last drawn in frame 250 has age 50 at frame 300 and stays; at frame 600 its age is
// 350 and it goes.
constexpr uint64_t kSweepEvery = 300;
}  // namespace

// Finds the copy by mesh id and uploads again only when the version differs. A cache hit returns
// without binding anything, so the caller binds the vertex array itself. The reference outlives
// later insertions, since unordered_map never moves its elements, but not the entry's removal in
// Sweep.
const GlRenderer::GpuMesh& GlRenderer::MeshOnGpu(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.Id());
    GpuMesh& g = it->second;
    // Set ahead of the early return, so that a mesh drawn from its unchanged copy still counts as
    // used.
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
        // glVertexAttribPointer records whichever array buffer is bound at the call, so the
        // per-instance attributes need instanceVbo here. The mesh's own buffer must be bound again
        // afterwards, or the vertex upload below would overwrite the instances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        EnableInstanceArrays();
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    } else {
        // Binding the vertex array brings back its element buffer too, but the array buffer is not
        // part of that state and has to be bound separately.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    g.version = mesh.Version();
    const Mesh* source = &mesh;
    Mesh withNormals;
    // The mesh is const, so missing normals are computed on a local copy, which has to live until
    // the vertices are packed.
    if (mesh.normals.size() != mesh.vertices.size()) {
        withNormals = mesh;
        withNormals.ComputeNormals();
        source = &withNormals;
    }
    std::vector<float> data(mesh.vertices.size() * kMeshFloats);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        float* d = &data[v * kMeshFloats];
        const Vector3 p = mesh.vertices[v], n = source->normals[v];
        // Texture coordinates, colours and bone weights may be shorter than the vertices: whatever
        // is missing gets a default, vertex by vertex.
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

// Returns 0 when there is nothing usable to sample, which callers take as untextured. An upload
// leaves the texture bound while a cache hit binds nothing, so callers must bind the returned id
// themselves.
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
    // Held weakly, so the cache does not keep a texture alive and Sweep can tell when its owner
    // has gone.
    g.owner = *texture;
    g.version = t.version;
    g.opaque = true;
    // Stops at the first texel whose alpha is below 255. Done only on upload, so Covers can ask
    // every frame without scanning the picture.
    for (size_t i = 3; i < t.rgba.size() && g.opaque; i += 4) g.opaque = t.rgba[i] == 255;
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

void GlRenderer::Sweep() {
    if (frameNumber % kSweepEvery != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frameNumber - it->second.lastUsed > kSweepEvery) {
            FreeBuffers(it->second.vao, it->second.vbo, it->second.ebo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        // Age does not matter here: a texture stays as long as its owner lives, even if it is not
        // drawn.
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

bool GlRenderer::Covers(const std::shared_ptr<Texture>* texture, float alpha) {
    if (alpha < 1) return false;
    // TextureOnGpu runs first, so the entry looked up after it exists and its opaque flag is
    // current. When it returns 0, the alpha alone decides and the pointer is not dereferenced.
    return !TextureOnGpu(texture) || textures[texture->get()].opaque;
}

}  // namespace engine
