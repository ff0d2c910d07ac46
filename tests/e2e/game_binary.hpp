#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// The game built in the same tree as this test: build/<tree>/tests/<test> -> build/<tree>/app/boss-arena.
inline std::filesystem::path GameBinary() {
    // Starts from the running test's own path, so the result does not depend on the current
    // folder.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "boss-arena";
}

inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Wraps the text in single quotes. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> errLines;
};

// Runs a shell command line, collecting its exit code, standard output and error lines.
inline Outcome RunCommand(const std::string& command) {
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test programs that run at the same time from sharing capture files.
    const std::string tag = std::to_string(::getpid());
    const auto outPath = dir / ("boss_arena_e2e_out_" + tag), errPath = dir / ("boss_arena_e2e_err_" + tag);
    // The redirections bind to the last command of the line, so a compound command has to come in
    // parentheses.
    const int status = std::system((command + " >" + Quote(outPath) + " 2>" + Quote(errPath)).c_str());
    Outcome o;
    // A shell that was ended by a signal has no exit code and gives -1.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outPath), err(errPath);
    std::stringstream all;
    all << out.rdbuf();
    o.out = all.str();
    for (std::string line; std::getline(err, line);) o.errLines.push_back(line);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return o;
}

// A folder of its own for each test, removed after it, for the files the test and the game write.
class FolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "boss_arena_e2e_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(std::filesystem::exists(GameBinary())) << GameBinary() << " is not built";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The file's path in the folder, quoted for a command line.
    std::string Path(const std::string& name) const { return Quote(dir / name); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::filesystem::path dir;
};

}  // namespace e2e
