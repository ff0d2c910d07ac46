/*
 * Holds the scene's shader source and turns it into programs. A Program passes its prelude to
 * Link, which compiles both stages with it through Compile, and then looks up the uniforms by
 * name. The prelude's defines select skinning, lighting and texturing at compile time, so one pair
 * of sources yields each variant. A failed compile or link throws with the driver's log, so a
 * constructed Program is always a linked one. A GL context must be current throughout.
 */
#include "engine/render/gl_program.hpp"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Four programs from one source: lit meshes, skinned meshes, and what is never lit (batches, the
// UI, unlit meshes) with a texture and without. The common vertex stage stays lean (on a software
// driver it runs on the calling thread), the unlit ones have no lighting at all and the untextured
// one no texture read: on a software driver a branch, even on a uniform, did not spare a pixel the
// work of its other side.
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

// Blended output is multiplied by alpha here: a red of 0.8 at alpha 0.5 leaves as 0.4 with alpha
// 0.5, or with alpha 0 when additive. The blend function has to expect that and not multiply by
// source alpha again. In the lighting, back faces use the flipped normal, the highlight is dropped
// where the key light does not reach, and the rim starts once the surface is turned more than 60
// degrees from the eye. Ambient runs from the ground colour for a normal pointing down to the
// upper one for a normal pointing up.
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
#ifndef UNTEXTURED
    if (uTextured) base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#ifndef UNLIT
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
#endif
    rgb += uEmission;
    if (uBlend == 0) fragColor = vec4(rgb, base.a);
    else fragColor = vec4(rgb * base.a, uBlend == 1 ? base.a : 0.0);
}
)";

GLuint Compile(GLenum type, const char* prelude, const char* source) {
    const GLuint shader = glCreateShader(type);
    // The version directive has to come before any other code, so the prelude goes second. The
    // sources above begin with a line break, which ends a define in a prelude that has none of its
    // own.
    const char* parts[] = {"#version 330 core\n", prelude, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log is read before the shader is deleted, and is cut to the buffer's size with its
        // terminator kept.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

namespace gpu {

// The caller owns the returned program and must delete it. An empty prelude is fine for sources
// without variants.
GLuint Link(const char* prelude, const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude, fragment);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // so no shader names need keeping. This holds for a failed link too.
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

}  // namespace gpu

GlRenderer::Program::Program(const char* prelude) : id(gpu::Link(prelude, kVertexShader, kFragmentShader)) {
    // A uniform that the variant lacks, or that its stages do not use, gives -1, and GL silently
    // ignores values set there. The same drawing code can therefore set a uniform without asking
    // which variant it has.
    auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    viewProjection = at("uViewProjection");
    // Model, normal matrix, bones and tint are uniforms in the skinned variant only; the others
    // take the model, normal matrix and tint from vertex attributes.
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
    // The sampler reads texture unit 0 for the program's whole life, so drawing only has to bind a
    // texture there. Setting it needs the program in use, and the constructor leaves it so.
    glUniform1i(texture, 0);
}

}  // namespace engine
