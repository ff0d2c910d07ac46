#pragma once

#include <filesystem>

class ContentCatalog;

namespace content {

// The boss's looks: `bossNormal`, `bossAngry`, `bossChay`, `boss25`, `boss50`, `boss75`, `bossDie`
// for the skin slot, and what never changes (`bossEyes`, `bossFeatures`, the x-ray `skeleton`).
void AddBossMaterials(ContentCatalog& catalog);
// One clip per WAV file the build synthesised into `folder`, named after the file; read on first use.
void AddClips(ContentCatalog& catalog, const std::filesystem::path& folder);
// The folder the build writes the synthesised clips into.
std::filesystem::path GeneratedSoundFolder();

}  // namespace content
