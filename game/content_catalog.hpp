#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

// The authored content the data files may refer to, by registered name: materials, sprites, clips
// and scene templates (the templates themselves live in the world's template registry).
class ContentCatalog {
  public:
    // Each is registered under its own name; a later one with the same name replaces it.
    void Add(std::shared_ptr<engine::Material> material);
    void Add(std::shared_ptr<engine::Sprite> sprite);
    void Add(std::shared_ptr<engine::AudioClip> clip);
    void AddTemplate(std::string name);
    // Everything `other` holds, as if each had been added here in turn.
    void Add(ContentCatalog&& other);

    // Null when nothing of that kind has the name.
    std::shared_ptr<engine::Material> FindMaterial(std::string_view name) const;
    std::shared_ptr<engine::Sprite> FindSprite(std::string_view name) const;
    std::shared_ptr<engine::AudioClip> FindClip(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> templates;
};
