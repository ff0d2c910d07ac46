/*
 * Turns the particles of the effect on the same object into one UI quad each. Enabling the graphic
 * clears the effect's drawnInScene flag and disabling sets it again. The effect is looked up at
 * each use, and a missing one is tolerated throughout.
 */
#include "engine/ui/particle_graphic.hpp"

#include <glm/mat4x4.hpp>

#include "engine/render/particle_effect.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

ParticleEffect* ParticleGraphic::Effect() const {
    return Owner().GetComponent<ParticleEffect>();
}

std::shared_ptr<Texture> ParticleGraphic::MainTexture() const {
    return RenderFrame::ParticleTexture();
}

void ParticleGraphic::OnEnabled() {
    Graphic::OnEnabled();
    if (ParticleEffect* effect = Effect()) effect->drawnInScene = false;
}

void ParticleGraphic::OnDisabled() {
    if (ParticleEffect* effect = Effect()) effect->drawnInScene = true;
}

void ParticleGraphic::OnPopulateMesh(VertexHelper& toFill) {
    toFill.Clear();
    const ParticleEffect* effect = Effect();
    if (!effect || !effect->Enabled()) return;
    // Particles are in world units; the mesh is local to this object's pivot.
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorldMatrix());
    for (const ParticleEffect::Particle& p : effect->Particles()) {
        const Vector2 c = Vector2(toLocal * glm::vec4(p.position, 1));
        const float h = effect->SizeOf(p) * 0.5f;
        // The rectangle is centred on the particle: size 10 at (3, 4) covers (-2, -1) to (8, 9),
        // and each quad shows the whole texture.
        AddQuad(toFill, Rect{c.x - h, c.y - h, 2 * h, 2 * h}, effect->ColorOf(p), {0, 0}, {1, 1});
    }
}

}  // namespace engine
