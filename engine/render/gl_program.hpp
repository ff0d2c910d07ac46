#pragma once

// The scene's shader programs: compiling and linking GLSL, and the plain, skinned and unlit programs
// with where their uniforms are.
#include <epoxy/gl.h>

#include "engine/render/gl_renderer.hpp"

namespace engine {
namespace gpu {

// Compiles and links a vertex and a fragment stage into a program, the prelude put before both
// stages' sources; throws with the driver's log when either fails.
GLuint Link(const char* prelude, const char* vertex, const char* fragment);

}  // namespace gpu

// A linked program, where its uniforms are, and which look it last had set.
struct GlRenderer::Program {
    // The scene's program: plain, skinned with the prelude "#define SKINNED 1", or never lit with
    // "#define UNLIT 1", and then without a texture with "#define UNTEXTURED 1" too.
    explicit Program(const char* prelude);
    GLuint id;
    GLint viewProjection, model, normalMatrix, bones, tint, emission, blend, lit, textured, texture, toLight,
        toRim, lightColor, rimColor, ambient, groundAmbient, cameraPosition;
    const void* appliedLook = nullptr;
    uint64_t sceneFrame = 0;  // the frame whose camera and lights it has
};

}  // namespace engine
