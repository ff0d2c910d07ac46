/*
 * Removes the saved level from a preference file, asking first unless told not to. The exit code
 * is 0 when it was cleared or there was none, 1 when the player declined or the save failed, and 2
 * when there was no terminal to ask on.
 */
#include "app/progress_reset.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "vocab/player_pref_parameter.hpp"

namespace app {

int ResetProgress(const std::filesystem::path& prefs, bool yes, std::istream* terminal, std::ostream& out,
                  std::ostream& err) {
    const std::string file = '\'' + prefs.string() + '\'';
    engine::PrefsStore store(prefs);
    if (!store.Has(PlayerPrefParam::GAME_LEVEL)) {
        out << "boss-arena: no saved progress in " << file << "; nothing to clear\n";
        return 0;
    }
    if (!yes) {
        if (!terminal) {
            err << "boss-arena: --reset-progress asks before it clears the saved progress in " << file
                << ", and there is no terminal to ask on; add --yes to clear it without asking\n";
            return 2;
        }
        out << "Clear the saved progress in " << file << "? The next game starts at level 1. [y/N] "
            << std::flush;
        std::string answer;
        // At end of input the answer stays empty, which counts as no, like a bare Enter.
        std::getline(*terminal, answer);
        std::transform(answer.begin(), answer.end(), answer.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (answer != "y" && answer != "yes") {
            out << "boss-arena: kept the saved progress\n";
            return 1;
        }
    }
    bool written = false;
    // Success is learnt from this callback: if Save never calls it, written stays false and the
    // exit code is 1.
    store.onSave = [&written] { written = true; };
    store.Remove(PlayerPrefParam::GAME_LEVEL);
    store.Save();
    // The store has logged why not.
    if (!written) return 1;
    out << "boss-arena: cleared the saved progress in " << file << "; the next game starts at level 1\n";
    return 0;
}

}  // namespace app
