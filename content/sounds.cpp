#include "content/sounds.hpp"

#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "game/content_catalog.hpp"

namespace content {

void AddClips(ContentCatalog& catalog, const std::filesystem::path& folder) {
    // By name, so the takes join their clip in the same order on every machine.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().stem().string();
        clips.emplace(name, std::make_shared<engine::AudioClip>(name, entry.path()));
    }
    for (const auto& [name, clip] : clips) {
        // "BossLa2" is a take of "BossLa": the name of another clip with a number after it.
        const std::string first = name.substr(0, name.find_last_not_of("0123456789") + 1);
        if (const auto it = clips.find(first); first != name && it != clips.end()) it->second->AddTake(clip);
        catalog.Add(clip);
    }
}

}  // namespace content
