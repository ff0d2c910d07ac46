#include "engine/file/destination.hpp"

#include <system_error>

namespace engine {

std::filesystem::path Destination(std::filesystem::path path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The kernel's own limit on links followed in one lookup.
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : full;
}

}  // namespace engine
