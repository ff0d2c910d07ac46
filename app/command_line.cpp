/*
 * Turns the argument list into one Options value, or throws a UsageError at the first thing wrong.
 * The loop sets a field for each flag as it comes, and the helpers above it check numbers and
 * paths on the spot. Rules that tie several flags together wait until the loop is done, since
 * flags may come in any order. The last step compares the files the run would write with those it
 * reads or also writes, once the default preference path has been filled in.
 */
#include "app/command_line.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "content/game_files.hpp"
#include "engine/file/destination.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A number written in full; a value out of [lo, hi] is named with the flag's range.
double ParseReal(const std::string& flag, const std::string& text, double lo, double hi, const char* unit) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod reads an empty text as 0 with end already on the terminator, so emptiness needs its
    // own test. Left-over characters, as in "5s", fail too, and so does "nan", which strtod
    // accepts.
    if (text.empty() || *end != '\0' || std::isnan(value))
        throw UsageError{flag + " needs a number, got '" + text + "'"};
    // Infinity lands here: "1e999" overflows to it and exceeds a finite limit. "--seconds 2e9" is
    // answered with "must be between 0 and 1e+09 seconds, got 2e9".
    if (!(value >= lo && value <= hi))
        throw UsageError{flag + " must be between " + Shown(lo) + " and " + Shown(hi) + unit + ", got " +
                         text};
    return value;
}

long long ParseInteger(const std::string& flag, const std::string& text, long long lo, long long hi,
                       const char* unit = "") {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') throw UsageError{flag + " needs a number, got '" + text + "'"};
    // An overflowing text comes back clamped to the limit of long long, so the value alone can
    // look valid: with hi equal to that limit, 9223372036854775808 becomes 9223372036854775807 and
    // only errno tells.
    if (errno == ERANGE || value < lo || value > hi)
        throw UsageError{flag + " must be between " + std::to_string(lo) + " and " + std::to_string(hi) +
                         unit + ", got " + text};
    return value;
}

unsigned long long ParseSeed(const std::string& flag, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // strtoull would wrap a minus sign around to a huge value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || *end != '\0')
        throw UsageError{flag + " needs a whole number, got '" + text + "'"};
    if (errno == ERANGE)
        throw UsageError{flag + " must be at most " + std::to_string(ULLONG_MAX) + ", got " + text};
    return value;
}

// Links are followed, and a folder is refused even where access would allow it. The error_code
// overload makes a failed lookup count as "not a regular file", so the player gets a UsageError
// and not a filesystem exception.
void CheckReadable(const std::string& flag, const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || access(path.c_str(), R_OK) != 0)
        throw UsageError{flag + ": cannot read '" + path + "'"};
}

// A file that may not exist yet: it must be writable if it does, its folder if it does not.
void CheckWritable(const std::string& flag, const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) throw UsageError{flag + ": '" + path + "' is a directory"};
    if (fs::exists(p, ec)) {
        if (access(path.c_str(), W_OK) != 0) throw UsageError{flag + ": cannot write '" + path + "'"};
        return;
    }
    // A bare name like "run.txt" has no parent path; its folder is the current one. Missing
    // folders are not made, so "new/run.txt" is refused until "new" exists.
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0)
        throw UsageError{flag + ": cannot create '" + path + "' (no writable folder '" + dir.string() + "')"};
}

// One file under any spelling, symbolic or hard link; a file yet to be made by its destination path.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // stat follows symbolic links, so a link and its target report the same device and inode. Both
    // numbers are compared because inodes repeat between file systems.
    const bool aExists = ::stat(a.c_str(), &sa) == 0, bExists = ::stat(b.c_str(), &sb) == 0;
    if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return !aExists && !bExists && engine::Destination(a) == engine::Destination(b);
}

// Nothing can wait on the preference file, and nothing is moved aside in its place: only a regular
// file (or none yet) is taken.
void CheckPrefsFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw UsageError{"--prefs: '" + path + "' is not a regular file"};
}

// The files the loader may read: those at the top of the data folder.
std::vector<std::string> DataFiles(const std::string& dir) {
    // A folder that cannot be opened gives an empty list, and an error part-way ends the list
    // there; neither throws. Entries are not filtered, so subfolders are listed as well.
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path().string());
    return files;
}

}  // namespace

// The limits and default sizes are typed out by hand, so a change to kMaxSeconds, kMinFixedDt or
// the defaults in Options must be repeated in this text.
const char* UsageText() {
    return "usage: boss-arena [options]\n"
           "  --help             show this text\n"
           "  --version          show the game's version\n"
           "  --headless         run without a window, GPU or sound device\n"
           "  --hand             show a hand that mirrors every touch (for recordings)\n"
           "  --reset-progress   clear the saved progress (the level reached), after asking\n"
           "  --yes              with --reset-progress: clear it without asking\n"
           "  --verbose          print information lines (levels, knockback) as well as warnings\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of the run, pauses included (at most 1e9)\n"
           "  --fixed-dt DT      advance every frame by DT seconds, 1e-6 to 1 (deterministic runs)\n"
           "  --seed N           seed the random numbers (a window played live draws its own)\n"
           "  --prefs PATH       preference file (default: $XDG_DATA_HOME/boss-arena/prefs.json)\n"
           "  --data DIR         read the game's data from DIR\n"
           "  --script FILE      replay the input script FILE (a recording steps its own frames)\n"
           "  --force            replay a recording made by another build or on other data\n"
           "  --trace FILE       write the run's trace to FILE\n"
           "  --record FILE      record the session as a script to FILE\n"
           "  --screenshot FILE  save the last frame as a PNG picture (not with --headless)\n"
           "  --width W          window width in pixels (default 540)\n"
           "  --height H         window height in pixels (default 960)\n"
           "A headless run with neither --frames nor --seconds lasts until the script's last line has\n"
           "been played and one second more, or until it quits; with no script, three seconds; a\n"
           "recording replays its own frames.\n"
           "Keys: F1 debug overlay, F11 or Alt+Enter fullscreen, F12 screenshot to the pictures folder;\n"
           "replaying a recording in a window, Space pauses and resumes, Right steps one frame, D runs\n"
           "at double speed.\n";
}

// A flag given twice keeps its last value. --help only sets a field, so "--help --bogus" still
// throws.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it again as a flag. Whatever follows
        // is taken: "--trace --headless" names a file "--headless". The reference a was bound
        // before the move and still means the flag.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--hand") {
            o.hand = true;
        } else if (a == "--reset-progress") {
            o.resetProgress = true;
        } else if (a == "--yes") {
            o.yes = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            o.frames = ParseInteger(a, value(), 0, LONG_MAX);
        } else if (a == "--seconds") {
            o.seconds = ParseReal(a, value(), 0, kMaxSeconds, " seconds");
        } else if (a == "--fixed-dt") {
            // The range is tested on the double, before the narrowing to float. The smallest step
            // with the longest run makes 1e9 / 1e-6 = 1e15 frames.
            o.fixedDt = static_cast<float>(ParseReal(a, value(), kMinFixedDt, 1, " seconds"));
        } else if (a == "--seed") {
            o.seed = ParseSeed(a, value());
        } else if (a == "--prefs") {
            o.prefsPath = value();
            // Below the loop an empty path stands for "not given" and becomes the default, so an
            // explicit empty one has to be refused here.
            if (o.prefsPath.empty()) throw UsageError{"--prefs needs a file name, got ''"};
            std::error_code ec;
            // "new/p.json" sets the mark when "new" is missing; "p.json" has an empty parent and
            // does not. The mark is worked out again at each --prefs, so it matches the path that
            // is kept.
            const fs::path folder = fs::path(o.prefsPath).parent_path();
            o.makePrefsFolder = !folder.empty() && !fs::exists(folder, ec);
        } else if (a == "--data") {
            o.dataDir = value();
            std::error_code ec;
            if (!fs::is_directory(o.dataDir, ec) || access(o.dataDir.c_str(), R_OK | X_OK) != 0)
                throw UsageError{"--data: '" + o.dataDir + "' is not a readable folder"};
        } else if (a == "--script") {
            o.scriptPath = value();
            CheckReadable(a, o.scriptPath);
        } else if (a == "--trace") {
            o.tracePath = value();
            CheckWritable(a, o.tracePath);
        } else if (a == "--record") {
            o.recordPath = value();
            CheckWritable(a, o.recordPath);
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--screenshot") {
            o.screenshotPath = value();
            CheckWritable(a, o.screenshotPath);
        } else if (a == "--width") {
            o.width = static_cast<int>(ParseInteger(a, value(), 64, 16384, " pixels"));
        } else if (a == "--height") {
            o.height = static_cast<int>(ParseInteger(a, value(), 64, 16384, " pixels"));
        } else {
            throw UsageError{"unknown option '" + a + "' (try --help)"};
        }
    }
    if (o.yes && !o.resetProgress) throw UsageError{"--yes goes with --reset-progress only"};
    if (o.headless && !o.screenshotPath.empty())
        throw UsageError{"--screenshot needs a window; it cannot be used with --headless"};
    // Filled in before the comparisons below, so that the default file is covered like a named
    // one.
    if (o.prefsPath.empty()) o.prefsPath = engine::PrefsStore::DefaultPath().string();
    CheckPrefsFile(o.prefsPath);

    // Writing an output over an input or over another output would destroy it. The preference file
    // is both: it is written over at every save.
    struct Named {
        std::string flag;
        // A reference and not a copy: the address tells an option met twice from two options with
        // equal text. The strings must outlive both lists.
        const std::string& path;
    };
    const Named outputs[] = {{"--trace", o.tracePath},
                             {"--record", o.recordPath},
                             {"--screenshot", o.screenshotPath},
                             {"--prefs", o.prefsPath}};
    // --trace and --record are listed here too so that outputs are compared with each other.
    // --screenshot need not be: as an output it already meets the other three.
    std::vector<Named> inputs{
        {"--script", o.scriptPath}, {"--prefs", o.prefsPath}, {"--trace", o.tracePath}, {"--record", o.recordPath}};
    // Held in a named vector because inputs keeps references to its strings.
    const std::vector<std::string> dataFiles =
        DataFiles(o.dataDir.empty() ? content::DataFolder().string() : o.dataDir);
    for (const std::string& file : dataFiles) inputs.push_back({"the data file", file});
    for (const Named& out : outputs) {
        for (const Named& in : inputs) {
            // An equal address is one option found in both lists, and an empty path is an option
            // not in use. With an existing run.txt, "--trace run.txt --record ./run.txt" skips
            // --trace against itself, then matches --record by inode and throws.
            if (&out.path == &in.path || out.path.empty() || in.path.empty()) continue;
            if (SameFile(out.path, in.path))
                throw UsageError{out.flag + ": '" + out.path + "' is the same file as " + in.flag + " '" + in.path + "'"};
        }
    }
    return o;
}

}  // namespace app
