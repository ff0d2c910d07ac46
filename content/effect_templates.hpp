#pragma once

namespace engine {
class World;
}  // namespace engine
class ContentCatalog;

namespace content {

// Registers the effect templates of kEffectTemplates in the world's template registry and their
// names in the catalog.
void AddEffectTemplates(engine::World& world, ContentCatalog& catalog);

}  // namespace content
