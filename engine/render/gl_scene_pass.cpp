// The 3D scene: opaque meshes grouped into instanced draws, then blended drawables far to near.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_program.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_state.hpp"

namespace engine {

using namespace gpu;

namespace {

// The determinant is negative when an odd number of axes is flipped: a scale of (-1, 1, 1) gives
// -1 and mirrors, while (-1, -1, 1) gives 1 and is only a rotation.
bool Mirrors(const glm::mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0;
}

const Texture* TextureOf(const RenderFrame::Look& look) {
    return look.texture ? look.texture->get() : nullptr;
}

// Whether two meshes can be instances of one draw: the same geometry and everything but the colour.
bool SameDraw(const RenderFrame::MeshItem& a, const RenderFrame::MeshItem& b) {
    // Skinned meshes never share a draw, because their bones are uniforms. Mirroring matters only
    // when culling, as the front face is one setting for the whole draw.
    return a.boneCount == 0 && b.boneCount == 0 && a.mesh == b.mesh &&
           a.range.firstIndex == b.range.firstIndex && a.range.indexCount == b.range.indexCount &&
           a.cull == b.cull && (!a.cull || Mirrors(a.model) == Mirrors(b.model)) &&
           a.look.lit == b.look.lit && a.look.blend == b.look.blend && a.look.emission == b.look.emission &&
           TextureOf(a.look) == TextureOf(b.look);
}

// Unlike SameDraw this compares the colour too, because a batch has one fixed tint for its whole
// draw.
bool SameFlatLook(const RenderFrame::Look& a, const RenderFrame::Look& b) {
    return a.blend == b.blend && a.color == b.color && a.emission == b.emission &&
           TextureOf(a) == TextureOf(b);
}

}  // namespace

GlRenderer::Program& GlRenderer::Skinned() {
    // Made when first needed: linking is start-up time, and many scenes have no skinned mesh.
    if (!skinned) {
        skinned = std::make_unique<Program>("#define SKINNED 1\n");
        // Makes the next Use call glUseProgram, whatever creating the program left bound.
        current = nullptr;
    }
    return *skinned;
}

void GlRenderer::UseInScene(Program& p) {
    Use(p);
    // Uniforms belong to a program, so each program gets the camera and lights once per frame, at
    // its first use. Use has to come before this test, since the program must be bound even when
    // its values are current.
    if (p.sceneFrame == frameNumber) return;
    p.sceneFrame = frameNumber;
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    auto vector = [](GLint at, Vector3 v) { glUniform3f(at, v.x, v.y, v.z); };
    auto color = [](GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); };
    // Directions are negated to point towards the light: light travelling along (0, -1, 0) is
    // passed as (0, 1, 0).
    vector(p.toLight, -glm::normalize(frame.lightDirection));
    vector(p.toRim, -glm::normalize(frame.rimDirection));
    color(p.lightColor, frame.lightColor);
    color(p.rimColor, frame.rimColor);
    color(p.ambient, frame.ambient);
    color(p.groundAmbient, frame.groundAmbient);
    glUniform3f(p.cameraPosition, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
}

// Needs a program chosen by Use beforehand, as it writes to `current`. A look without a key is
// applied every time; one with a key is skipped when this program had it last.
void GlRenderer::ApplyLook(const RenderFrame::Look& look) {
    Program& p = *current;
    if (look.key && look.key == p.appliedLook) return;
    p.appliedLook = look.key;
    // The other programs take their tint from a vertex attribute, set per instance or by
    // FixedInstance.
    if (&p == skinned.get()) glUniform4f(p.tint, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform3f(p.emission, look.emission.r, look.emission.g, look.emission.b);
    glUniform1i(p.lit, look.lit ? 1 : 0);
    glUniform1i(p.blend, static_cast<int>(look.blend));
    const uint32_t texture = TextureOnGpu(look.texture);
    glUniform1i(p.textured, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
}

// Turns the frame's lists into draws, with the instances and indices they refer to by first and
// count. Only neighbours are merged, so the frame's order is kept: opaque meshes A, A, B become a
// draw of A with first 0 and count 2, then one of B with first 2 and count 1.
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
        // Added for merged meshes too, so the instances of one draw lie side by side. The inverse
        // transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1) gives
        // factors of (0.5, 1, 1).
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
        // Ignores the opaque draws, so the first batch always starts a draw of its own.
        const SceneDraw* last = draws.size() > opaqueDraws ? &draws.back() : nullptr;
        if (!last || !last->isBatch || last->onTop != b.onTop ||
            !SameFlatLook(frame.batches[last->item].look, batch.look))
            draws.push_back({true, b.index, static_cast<uint32_t>(sceneIndices.size()), 0, b.onTop});
        const auto from = frame.indices.begin() + batch.firstIndex;
        // Batches that end up in one draw may lie apart in frame.indices; copying them in drawing
        // order makes them one run. Two alike batches of 6 and 12 indices become a single draw
        // with count 18.
        sceneIndices.insert(sceneIndices.end(), from, from + batch.indexCount);
        draws.back().count += batch.indexCount;
    }
}

void GlRenderer::DrawMeshes(const SceneDraw& draw) {
    const RenderFrame::MeshItem& item = frame.meshes[draw.item];
    // May upload and so change the bound vertex array, which is why the binding follows it.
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
        UseInScene(item.look.lit ? *plain : Unlit(item.look.texture));
        ApplyLook(item.look);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Points the mesh's instance attributes at this draw's first instance, since OpenGL 3.3
        // core has no base instance argument. The pointers stay in the vertex array, so they must
        // be set again for each draw.
        InstanceLayout(static_cast<size_t>(draw.first) * sizeof(Instance));
    }
    if (item.cull) {
        glEnable(GL_CULL_FACE);
        // A mirroring transform turns the winding over.
        glFrontFace(Mirrors(item.model) ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // A byte offset into the bound element buffer, not an address: firstIndex 36 becomes 144.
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

void GlRenderer::DrawScene(bool throughPicture) {
    // A scene drawn smaller than the window draws what lies on top (the bubble's text) afterwards,
    // at the window's resolution, so it stays sharp.
    const bool topAfter = throughPicture && sceneScale < 1;
    SetSceneViewport(throughPicture ? sceneScale : 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);

    PlanScene();
    // All instances go up once, before any draw, and DrawMeshes then only moves its offset within
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
    if (!sceneIndices.empty()) {
        // The element buffer binding belongs to the vertex array, so this must be bound before the
        // indices are uploaded, or they would land in another mesh's buffer.
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(RenderFrame::Vertex)),
                     frame.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sceneIndices.size() * sizeof(uint32_t)),
                     sceneIndices.data(), GL_STREAM_DRAW);
    }
    const auto onTop = std::find_if(draws.begin(), draws.end(), [](const SceneDraw& d) { return d.onTop; });
    // Relies on the on-top draws being at the end of the list. With ten draws of which the last
    // two are on top, split is 8 for a reduced scene and 10 otherwise, when everything is drawn in
    // the first range.
    const size_t split = topAfter ? static_cast<size_t>(onTop - draws.begin()) : draws.size();
    DrawRange(0, split);
    if (throughPicture) PresentScene();
    if (split == draws.size()) return;
    SetSceneViewport(1);
    DrawRange(split, draws.size());
}

void GlRenderer::SetSceneViewport(float scale) {
    const Rect& v = frame.viewport;
    glViewport(static_cast<GLint>(std::lround(v.x * scale)), static_cast<GLint>(std::lround(v.y * scale)),
               static_cast<GLsizei>(std::lround(v.width * scale)),
               static_cast<GLsizei>(std::lround(v.height * scale)));
}

// Starts and ends in the opaque state, so blending is off and depth writes are on both for the
// opaque meshes and for whatever is drawn next.
void GlRenderer::DrawRange(size_t from, size_t to) {
    SetBlend(BlendMode::Opaque);
    for (size_t d = from; d < to; ++d) {
        const SceneDraw& draw = draws[d];
        // What is drawn on top comes last, and nothing nearer hides it.
        if (draw.onTop) glDisable(GL_DEPTH_TEST);
        if (!draw.isBatch) {
            // `d` indexes the whole list, so the test also holds for a range that starts in the
            // middle. Opaque meshes keep the state set before the loop.
            if (d >= opaqueDraws) SetBlend(frame.meshes[draw.item].look.blend);
            DrawMeshes(draw);
            continue;
        }
        const RenderFrame::BatchItem& batch = frame.batches[draw.item];
        glBindVertexArray(dynamicVao);
        UseInScene(Unlit(batch.look.texture));
        SetBlend(batch.look.blend);
        if (batch.look.blend == BlendMode::Transparent) {
            // Takes the least of the tint's and the vertices' alpha, stopping once it is below 1.
            // A tint of 1 over vertices of 1, 1 and 0.5 gives 0.5, so the batch stays blended.
            float alpha = batch.look.color.a;
            for (uint32_t i = draw.first; i < draw.first + draw.count && alpha >= 1; ++i)
                alpha = std::min(alpha, frame.vertices[sceneIndices[i]].color.a);
            // Still no depth written, as for any blended draw.
            if (Covers(batch.look.texture, alpha)) glDisable(GL_BLEND);
        }
        glDisable(GL_CULL_FACE);
        ApplyLook(batch.look);
        // Batch vertices carry no instance data, so the shader reads these constant attributes
        // instead.
        FixedInstance(batch.look.color);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(draw.first) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(draw.count / 3);
    }
    SetBlend(BlendMode::Opaque);
}

}  // namespace engine
