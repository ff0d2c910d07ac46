#pragma once

#include <filesystem>

class ContentCatalog;

namespace content {

// One clip per WAV file the build synthesised into `folder`, named after the file and read on first
// use. A file named after another clip and a number (BossLa2, BossLa3) is a take of it too: asking
// for "BossLa" plays one of the three at random.
void AddClips(ContentCatalog& catalog, const std::filesystem::path& folder);

}  // namespace content
