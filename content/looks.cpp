#include "content/looks.hpp"

#include "content/boss_skin.hpp"
#include "game/content_catalog.hpp"

namespace content {

void AddBossMaterials(ContentCatalog& catalog) {
    using boss_skin::Look;
    using engine::Color;
    using engine::Material;
    // Each look is its own painted skin (see boss_skin.cpp); the hot ones also glow a little.
    auto add = [&catalog](const char* name, Look look, Color emission = Color::Black()) {
        auto material = Material::Lit(name, Color::White());
        material->texture = boss_skin::Skins()[static_cast<size_t>(look)];
        material->emission = emission;
        catalog.Add(std::move(material));
    };
    add("bossNormal", Look::Normal);
    add("bossAngry", Look::Angry, {0.36f, 0.03f, 0.0f, 1});
    add("boss25", Look::Hurt25);
    add("boss50", Look::Hurt50);
    add("boss75", Look::Hurt75);
    add("bossChay", Look::Burnt, {0.1f, 0.025f, 0.0f, 1});
    add("bossDie", Look::KnockedOut);
    catalog.Add(Material::Lit("bossEyes", {0.95f, 0.92f, 0.82f, 1}));     // ivory: the tusks
    catalog.Add(Material::Lit("bossFeatures", {0.2f, 0.13f, 0.09f, 1}));  // leather: boots and belt
    // The x-ray: glowing blue bones in a fainter glow of the body.
    auto skeleton = Material::Unlit("skeleton", {0.4f, 0.78f, 1.0f, 0.75f}, engine::BlendMode::Additive);
    skeleton->texture = boss_skin::XraySkin();
    catalog.Add(std::move(skeleton));
    catalog.Add(Material::Unlit("skeletonFlesh", {0.1f, 0.35f, 0.6f, 0.35f}, engine::BlendMode::Additive));
}

}  // namespace content
