#include "content/looks.hpp"

#include <memory>
#include <string>
#include <system_error>

#include "game/content_catalog.hpp"

namespace content {

void AddBossMaterials(ContentCatalog& catalog) {
    using engine::Color;
    using engine::Material;
    auto add = [&catalog](const char* name, Color color, Color emission = Color::Black()) {
        auto material = Material::Lit(name, color);
        material->emission = emission;
        catalog.Add(std::move(material));
    };
    // Told apart at a glance: warm skin, furious red, bruising darker and more purple with each
    // quarter of health lost, charred black with glowing embers, and the grey of a knocked-out boss.
    add("bossNormal", {0.93f, 0.67f, 0.45f, 1});
    add("bossAngry", {0.92f, 0.18f, 0.12f, 1}, {0.25f, 0.02f, 0.0f, 1});
    add("boss25", {0.86f, 0.58f, 0.50f, 1});
    add("boss50", {0.72f, 0.45f, 0.52f, 1});
    add("boss75", {0.55f, 0.32f, 0.50f, 1});
    add("bossChay", {0.14f, 0.10f, 0.08f, 1}, {0.30f, 0.07f, 0.0f, 1});
    add("bossDie", {0.62f, 0.66f, 0.72f, 1});
    add("bossEyes", {0.97f, 0.97f, 0.95f, 1});
    add("bossFeatures", {0.12f, 0.08f, 0.07f, 1});
    catalog.Add(Material::Unlit("skeleton", {0.75f, 0.92f, 1.0f, 0.9f}, engine::BlendMode::Additive));
}

void AddClips(ContentCatalog& catalog, const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".wav") continue;
        catalog.Add(std::make_shared<engine::AudioClip>(entry.path().stem().string(), entry.path()));
    }
}

std::filesystem::path GeneratedSoundFolder() {
    return BOSS_ARENA_SOUND_DIR;
}

}  // namespace content
