/*
 * Builds a catalog in memory without reading a file: plain white materials, sprites that carry
 * only a name, clips without samples, and templates registered by name alone. Lookups by name
 * succeed, but what they find has no real content.
 */
#include "support/stand_in_content.hpp"

#include <memory>
#include <string>

namespace testing_support {

ContentCatalog StandInContent() {
    ContentCatalog content;
    for (const char* name : {"bossNormal", "bossAngry", "bossChay", "boss25", "boss50", "boss75", "bossDie"})
        content.Add(engine::Material::Lit(name, engine::Color::White()));
    for (const char* name :
         {"groupBullet", "groupBrush", "groupChair", "groupClown", "groupShuriken", "weaponAk", "weaponFire",
          "weaponPistol", "weaponRocket", "weaponBee", "weaponElectric", "weaponVampireTeeth",
          "weaponWaterMelon", "barNormal", "barClick", "gunNormal", "gunClick"}) {
        // One object for each name: a single reused one would end up with the last name.
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        content.Add(sprite);
    }
    for (const char* name :
         {"Ak", "Flame", "Electric", "Rocket", "OngChich", "WaterMelon", "BossLa", "CapRang", "Music"})
        content.Add(engine::AudioClip::FromSamples(name, {}, 1));
    for (const char* name : {"NongSung", "LightingBoss", "RocketExplosion", "Hit", "NemDua", "BeeHit", "Ak",
                             "Rocket", "WaterMelon", "VampireBullet", "Bee"})
        content.AddTemplate(name);
    return content;
}

}  // namespace testing_support
