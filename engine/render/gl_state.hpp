#pragma once

// GL state shared by the renderer's passes: the vertex attributes' locations and layouts, buffer
// objects, and the blend state.
#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/material.hpp"

namespace engine::gpu {

constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kBoneIndex = 4, kBoneWeight = 5, kModel = 6,
                 kNormalMatrix = 10, kTint = 13;
constexpr int kMeshFloats = 20;  // position 3, normal 3, uv 2, colour 4, bone index 4, bone weight 4

// Per-instance attributes of the plain program: model matrix columns, normal matrix columns, tint.
constexpr GLsizei kInstanceFloats = 16 + 9 + 4;

void Attribute(GLuint index, GLint size, GLsizei stride, size_t offset);
// The layout of RenderFrame::Vertex and UiVertex: position, uv, colour; the rest take defaults.
void FlatLayout(GLint positionSize, GLsizei stride);
// Makes a vertex array with a vertex and an index buffer, and leaves all three bound.
void MakeBuffers(GLuint& vao, GLuint& vbo, GLuint& ebo);
void FreeBuffers(GLuint& vao, GLuint& vbo, GLuint& ebo);
// Points the instance attributes at the bound buffer, from `offset` on.
void InstanceLayout(size_t offset);
void EnableInstanceArrays();
// The one instance of a draw without an instance array (batches, the UI): placed as it is.
void FixedInstance(Color tint);
void SetBlend(BlendMode mode);

}  // namespace engine::gpu
