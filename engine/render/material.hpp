#pragma once

#include <memory>
#include <string>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class BlendMode {
    Opaque = 0,
    Transparent = 1,  // blended by alpha, drawn after the opaque scene, far to near
    Additive = 2,     // adds its colour times alpha; for glows, sparks and flames
};

// How a surface looks. Shared by the renderers that use it; the trace names it by `name`.
struct Material {
    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // null: plain colour
    Color emission = Color::Black();   // added after lighting; alpha unused
    bool lit = true;                   // false: colour as is, no light or shade
    BlendMode blend = BlendMode::Opaque;

    static std::shared_ptr<Material> Lit(std::string name, Color color) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
    static std::shared_ptr<Material> Unlit(std::string name, Color color,
                                           BlendMode blend = BlendMode::Opaque) {
        auto m = Lit(std::move(name), color);
        m->lit = false;
        m->blend = blend;
        return m;
    }
};

}  // namespace engine
