/*
 * Keeps content in one map per kind, keyed by name, plus a set of template names. Lookups share
 * Find, which returns null for an unknown name.
 */
#include "game/content_catalog.hpp"

namespace {

template <class Map>
typename Map::mapped_type Find(const Map& map, std::string_view name) {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

void ContentCatalog::Add(std::shared_ptr<engine::Material> material) {
    // Copied so the key does not depend on the object whose pointer is being moved.
    const std::string name = material->name;
    materials.insert_or_assign(name, std::move(material));
}

void ContentCatalog::Add(std::shared_ptr<engine::Sprite> sprite) {
    const std::string name = sprite->name;
    sprites.insert_or_assign(name, std::move(sprite));
}

void ContentCatalog::Add(std::shared_ptr<engine::AudioClip> clip) {
    const std::string name = clip->Name();
    clips.insert_or_assign(name, std::move(clip));
}

void ContentCatalog::AddTemplate(std::string name) {
    templates.insert(std::move(name));
}

void ContentCatalog::Add(ContentCatalog&& other) {
    for (auto& [name, material] : other.materials) materials.insert_or_assign(name, std::move(material));
    for (auto& [name, sprite] : other.sprites) sprites.insert_or_assign(name, std::move(sprite));
    for (auto& [name, clip] : other.clips) clips.insert_or_assign(name, std::move(clip));
    // merge leaves names already present here behind in `other`.
    templates.merge(other.templates);
    // Clears those names and the map entries whose pointers were moved out and are now null.
    other = {};
}

std::shared_ptr<engine::Material> ContentCatalog::FindMaterial(std::string_view name) const {
    return Find(materials, name);
}

std::shared_ptr<engine::Sprite> ContentCatalog::FindSprite(std::string_view name) const {
    return Find(sprites, name);
}

std::shared_ptr<engine::AudioClip> ContentCatalog::FindClip(std::string_view name) const {
    return Find(clips, name);
}

bool ContentCatalog::HasTemplate(std::string_view name) const {
    return templates.contains(name);
}
