/*
 * Describes vertex data to OpenGL and switches blending for the renderer's passes. Vertex layouts
 * are recorded in the bound vertex array against the bound array buffer, so both must be bound
 * before a layout is set. The per-instance attributes come either from a buffer, advancing once
 * per instance, or from constants for geometry without instances.
 */
#include "engine/render/gl_state.hpp"

namespace engine::gpu {

void Attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Position, texture coordinates, then colour. With three position floats these start at bytes 0,
// 12 and 20; with two, at 0, 8 and 16.
void FlatLayout(GLint positionSize, GLsizei stride) {
    Attribute(kPosition, positionSize, stride, 0);
    Attribute(kUv, 2, stride, static_cast<size_t>(positionSize) * sizeof(float));
    Attribute(kColor, 4, stride, static_cast<size_t>(positionSize + 2) * sizeof(float));
}

// Leaves all three bound, so the caller can set attributes at once. The vertex array is bound
// first because it records the element buffer.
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

// Must match Instance: floats 0 to 15 are the model matrix, 16 to 24 the normal matrix and 25 to
// 28 the tint.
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

// Identity matrices leave the vertices where they are.
void FixedInstance(Color tint) {
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                         c == 3 ? 1.0f : 0.0f);
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3f(kNormalMatrix + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
    glVertexAttrib4f(kTint, tint.r, tint.g, tint.b, tint.a);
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
    // Blended surfaces are still tested against depth but write none, so they do not hide one
    // another.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine::gpu
