#pragma once

namespace engine {
class World;
}  // namespace engine
class ContentCatalog;

namespace content {

// Registers the projectile templates of kProjectileTemplates, and the broken watermelon only the
// watermelon names, in the world's template registry, and the projectiles' names in the catalog.
void AddProjectileTemplates(engine::World& world, ContentCatalog& catalog);

}  // namespace content
