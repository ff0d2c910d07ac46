#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Renderer;
class World;

// What one frame of the 3D scene draws, gathered from the world's components with no GPU work: the
// camera and lights, the meshes, and the flat geometry (sprites, lines, particles, contact shadows)
// built into one vertex list. A back end draws it; tests read it. Its lists keep their capacity
// from frame to frame.
class RenderFrame {
  public:
    // How a draw looks, resolved from its material and renderer.
    struct Look {
        Color color = Color::White();
        Color emission = Color::Black();
        const std::shared_ptr<Texture>* texture = nullptr;  // null or pointing at a null: none
        bool lit = true;
        BlendMode blend = BlendMode::Opaque;
        const void* key = nullptr;  // the material, to group draws that share it
    };
    struct MeshItem {
        const Mesh* mesh = nullptr;
        SubMesh range;
        Look look;
        glm::mat4 model{1};
        uint32_t boneOffset = 0;  // into boneMatrices
        uint32_t boneCount = 0;   // 0: not skinned
        bool cull = true;         // false: both faces drawn
    };
    struct Vertex {
        Vector3 position;
        Vector2 uv;
        Color color;
    };
    struct BatchItem {
        Look look;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    // A blended draw, in the order they are to be drawn.
    struct BlendedItem {
        bool isMesh = false;
        uint32_t index = 0;  // into meshes or batches
        int drawOrder = 0;
        float depth = 0;
        bool onTop = false;  // after every other draw, with no depth test
    };

    void Collect(const World& world);

    bool hasCamera = false;
    Rect viewport;  // pixels
    Color clearColor = Color::Black();
    glm::mat4 view{1};
    glm::mat4 projection{1};
    Vector3 cameraPosition{0};
    Vector3 lightDirection{0, -1, 0};
    Color lightColor = Color::Black();  // the key light's colour times intensity; black without one
    Vector3 rimDirection{0, 0, -1};
    Color rimColor = Color::Black();  // the rim light's, likewise
    Color ambient = Color::Black();   // from above
    Color groundAmbient = Color::Black();  // from below

    std::vector<MeshItem> meshes;
    std::vector<uint32_t> opaque;  // indices into meshes, grouped by mesh, then material
    std::vector<BatchItem> batches;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<BlendedItem> blended;  // lower draw orders first, then far to near; those on top last
    std::vector<glm::mat4> boneMatrices;
    std::vector<Renderer*> renderers;  // this frame's, kept for its storage

    // Shared looks for drawables without a material.
    static const std::shared_ptr<Material>& DefaultMaterial();
    static const std::shared_ptr<Texture>& ParticleTexture();
    static const std::shared_ptr<Texture>& ShadowTexture();  // contact shadows' soft dot

  private:
    void Clear();
    void AddMeshItem(MeshItem item, const Renderer& renderer);
    void AddBatch(const Look& look, uint32_t firstIndex, const Renderer& renderer, Vector3 centre);
    float DepthOf(Vector3 world) const;
    void Quad(const Vector3 (&p)[4], const Vector2 (&uv)[4], const Color (&c)[4]);

    Vector3 cameraForward{0, 0, 1};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    std::vector<std::unique_ptr<Mesh>> baked;  // skinned meshes with too many bones for the GPU
    std::vector<glm::mat4> skinScratch;
    std::vector<ContactShadow::Blob> blobs;
};

}  // namespace engine
