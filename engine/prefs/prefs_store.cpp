#include "engine/prefs/prefs_store.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/file/destination.hpp"
#include "engine/file/read_file.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Not owned: whoever calls SetCurrent keeps the store alive, and the destructor clears this
// pointer if it refers to the dying store.
PrefsStore* current = nullptr;

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

std::string Failure(std::string_view what, const fs::path& path, int err) {
    return std::string(what) + " " + Quoted(path) + ": " + std::generic_category().message(err);
}

// Each save writes its own sibling, named after the process, so saves from two processes never mix.
std::string TmpPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp";
}

// Returns why the write failed, or nothing; `tmp` is the file made, if any.
std::optional<std::string> WriteTmp(const fs::path& file, std::string_view text, fs::path& tmp) {
    std::string name =
        (file.parent_path() / (TmpPrefix(file) + "." + std::to_string(::getpid()) + ".XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Failure("cannot create", name, errno);
    tmp = name;
    std::optional<std::string> error;
    // The file keeps the mode it has; a new one stays the player's own (mkostemp's 0600).
    if (struct stat old {}; ::stat(file.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = Failure("cannot set the mode of", tmp, errno);
    while (!text.empty() && !error) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n >= 0) {
            text.remove_prefix(static_cast<size_t>(n));
        } else if (errno != EINTR) {
            error = Failure("cannot write", tmp, errno);
        }
    }
    if (!error && ::fsync(fd) != 0) error = Failure("cannot sync", tmp, errno);
    if (::close(fd) != 0 && !error) error = Failure("cannot close", tmp, errno);
    return error;
}

// Removes the temporary files of saves that never finished: those of processes that are gone.
void RemoveLeftoverTmps(const fs::path& file) {
    const std::string prefix = TmpPrefix(file);
    std::error_code ec;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A missing directory or a failed step sets `ec` and ends the scan quietly, as on a first run.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.compare(0, prefix.size(), prefix) != 0 || !it->is_regular_file(typeError)) continue;
        // <prefix>.<pid>.XXXXXX, or <prefix> alone as older versions named it.
        if (name.size() > prefix.size()) {
            if (name[prefix.size()] != '.') continue;
            char* end = nullptr;
            const long pid = std::strtol(name.c_str() + prefix.size() + 1, &end, 10);
            // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves
            // it is gone; success or a permission error means the id is in use, so the file stays.
            // The test for a positive id also matters because kill() reads zero and negative ids
            // as process groups.
            if (*end != '.' || pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
                continue;
        }
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

std::optional<std::string> SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure("cannot open", dir, errno);
    std::optional<std::string> error;
    if (::fsync(fd) != 0) error = Failure("cannot sync", dir, errno);
    ::close(fd);
    return error;
}

// Writes a sibling file and renames it over `file`: rename is atomic, so readers never see a partial
// write. `file` is the destination itself, never a link to it, or the link would be replaced.
std::optional<std::string> ReplaceFile(const fs::path& file, std::string_view text) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create " + Quoted(dir) + ": " + ec.message();
    fs::path tmp;
    if (auto error = WriteTmp(file, text, tmp)) {
        // Empty when the temporary file could not even be created.
        if (!tmp.empty()) ::unlink(tmp.c_str());
        return error;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        // Saved first, because the unlink below may overwrite errno.
        const int err = errno;
        ::unlink(tmp.c_str());
        return Failure("cannot rename " + Quoted(tmp) + " to", file, err);
    }
    // The rename itself only survives a power cut once the directory is on disk.
    return SyncDirectory(dir);
}

bool FitsInt(const nlohmann::json& value) {
    // Must come before the signed test, since is_number_integer() is also true for unsigned
    // values. Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    return false;
}

// The JSON of `text`, or a discarded value; `repeated` gets each key the top object holds twice.
nlohmann::json ParseNoting(const std::string& text, std::vector<std::string>& repeated) {
    std::set<std::string> keys;
    int depth = 0;
    const nlohmann::json::parser_callback_t note = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) ++depth;
        if (event == Event::object_end || event == Event::array_end) --depth;
        if (event == Event::key && depth == 1 && !keys.insert(parsed.get<std::string>()).second)
            repeated.push_back(parsed.get<std::string>());
        return true;
    };
    return nlohmann::json::parse(text, note, false);
}

// Why `json` cannot be the store's contents, or empty when it can.
std::string Problem(const nlohmann::json& json) {
    if (json.is_discarded()) return "not valid JSON";
    // Has to precede the loop: get_ref throws when the value is not an object.
    if (!json.is_object()) return "not a JSON object";
    for (const auto& [key, value] : json.get_ref<const nlohmann::json::object_t&>()) {
        if (!FitsInt(value)) return "the value of \"" + key + "\" is not an integer in int range";
    }
    return {};
}

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    Log::Warning("No home directory is known; preferences are kept under the current directory");
    // An empty path makes DefaultPath() relative: .local/share/boss-arena/prefs.json.
    return {};
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file(std::move(file)) {
    Load();
}

PrefsStore::~PrefsStore() {
    if (current == this) current = nullptr;
}

std::filesystem::path PrefsStore::DefaultPath() {
    const fs::path inDataHome = fs::path("boss-arena") / "prefs.json";
    // The XDG rules say an empty or relative value is to be ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute()) {
        return dataHome / inDataHome;
    }
    return HomeDirectory() / ".local" / "share" / inDataHome;
}

PrefsStore& PrefsStore::Current() {
    if (!current)
        throw std::logic_error("PrefsStore::Current(): no store is set; call PrefsStore::SetCurrent first");
    return *current;
}

void PrefsStore::SetCurrent(PrefsStore* store) {
    current = store;
}

int PrefsStore::Get(std::string_view key, int defaultValue) const {
    const auto it = values.find(key);
    return it != values.end() ? it->second : defaultValue;
}

void PrefsStore::Set(std::string_view key, int value) {
    if (const auto it = values.find(key); it != values.end()) {
        it->second = value;
    } else {
        values.emplace(key, value);
    }
    // Runs after the map has changed, so a handler that reads the store sees the new value. It
    // also fires when the value is the same as before; Remove and RemoveAll do not call it.
    if (onSet) onSet(key, value);
}

bool PrefsStore::Has(std::string_view key) const {
    return values.find(key) != values.end();
}

void PrefsStore::Remove(std::string_view key) {
    if (const auto it = values.find(key); it != values.end()) values.erase(it);
}

void PrefsStore::RemoveAll() {
    values.clear();
}

void PrefsStore::Save() {
    // Said once, at load: a file that could not be read is the player's and is never written over.
    if (keepFile) return;
    const std::string prefix = "Could not save preferences to " + Quoted(file) + ": ";
    std::string text;
    try {
        text = nlohmann::json(values).dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        // A key that is not valid UTF-8 cannot be written as JSON.
        Log::Error(prefix + e.what());
        return;
    }
    // Through a symbolic link to the file it names, which a rename over the link would replace.
    if (const auto error = ReplaceFile(Destination(file), text)) {
        Log::Error(prefix + *error);
        return;
    }
    if (onSave) onSave();
}

void PrefsStore::Load() {
    RemoveLeftoverTmps(Destination(file));
    const FileText read = ReadWholeFile(file, kMaxFileBytes);
    switch (read.fault) {
        case FileText::Fault::None:
            break;
        case FileText::Fault::Missing:
            return;
        case FileText::Fault::TooLarge:
            MoveAside("larger than 1 MB");
            return;
        case FileText::Fault::Folder:
            // Nothing of the player's is lost there: a save fails and says so.
            Log::Warning("Could not read preferences file " + Quoted(file) + ": " + read.Why() + "; using defaults");
            return;
        case FileText::Fault::NotRegular:
        case FileText::Fault::Unreadable:
            keepFile = true;
            Log::Warning("Could not read preferences file " + Quoted(file) + ": " + read.Why() +
                         "; using defaults, and progress will not be saved, so as to leave the file as it is");
            return;
    }
    std::vector<std::string> repeated;
    const auto json = ParseNoting(read.text, repeated);
    if (const std::string problem = Problem(json); !problem.empty()) {
        MoveAside(problem);
        return;
    }
    for (const std::string& key : repeated)
        Log::Warning("Preferences file " + Quoted(file) + " has \"" + key + "\" more than once; the last one is used");
    for (const auto& [key, value] : json.get_ref<const nlohmann::json::object_t&>()) {
        values.emplace(key, value.get<int>());
    }
}

// Keeps the bad file for a developer to look at instead of letting the next Save overwrite it, and
// never overwrites one kept before: prefs.json.corrupt, then prefs.json.corrupt.1, .2 ...
void PrefsStore::MoveAside(const std::string& problem) const {
    const std::string head = "Preferences file " + Quoted(file) + " is corrupt (" + problem + ")";
    fs::path aside;
    int err = 0;
    for (int n = 0; n < kMaxCorruptCopies; ++n) {
        aside = WithSuffix(file, n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n));
        // RENAME_NOREPLACE makes the check and the move one atomic step: a taken name fails with
        // EEXIST and the next number is tried.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            Log::Warning(head + "; moved it to " + Quoted(aside) + " and using defaults");
            return;
        }
        err = errno;
        // Another name would not cure a different error, such as a read-only directory.
        if (err != EEXIST) break;
    }
    // Reached after such an error, or with EEXIST once .corrupt to .corrupt.999 are all taken. The
    // file then stays where it is.
    Log::Warning(head + " and could not be moved to " + Quoted(aside) + ": " +
                 std::generic_category().message(err) + "; using defaults");
}

}  // namespace engine
