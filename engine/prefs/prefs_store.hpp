#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The game's persistent integer settings, kept as one JSON object in one file. Main thread only.
class PrefsStore {
  public:
    // Loads `file` if it exists. A file that cannot be used (not a JSON object of ints, or larger
    // than kMaxFileBytes) is moved aside, reported, and the store starts empty. One that exists but
    // cannot be read (no permission, not a regular file) is reported and left as it is: the store
    // starts empty and never saves over it. Temporary files that saves of ended processes left
    // behind are removed.
    explicit PrefsStore(std::filesystem::path file);
    static constexpr size_t kMaxFileBytes = 1u << 20;
    // Corrupt files kept aside at most; beyond that the file is left where it is.
    static constexpr int kMaxCorruptCopies = 1000;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // $XDG_DATA_HOME/boss-arena/prefs.json, or under ~/.local/share when that is unset or not absolute.
    static std::filesystem::path DefaultPath();

    // The store the game reads and writes; throws std::logic_error while none is set.
    static PrefsStore& Current();
    // nullptr clears it; a store that is current clears it when destroyed.
    static void SetCurrent(PrefsStore* store);

    int Get(std::string_view key, int defaultValue = 0) const;
    void Set(std::string_view key, int value);
    bool Has(std::string_view key) const;
    void Remove(std::string_view key);
    void RemoveAll();

    // Replaces the file atomically, so a crash leaves either the old or the new contents; a symbolic
    // link stays a link to the file replaced, and the file keeps its mode. Failures are logged, never
    // thrown: a full disk must not end the game.
    void Save();

    const std::filesystem::path& Path() const { return file; }
    const std::map<std::string, int, std::less<>>& Values() const { return values; }

    // Called after each Set, and after each Save that reached the disk.
    std::function<void(std::string_view key, int value)> onSet;
    std::function<void()> onSave;

  private:
    void Load();
    void MoveAside(const std::string& problem) const;

    std::filesystem::path file;
    std::map<std::string, int, std::less<>> values;
    bool keepFile = false;  // it exists and could not be read
};

}  // namespace engine
