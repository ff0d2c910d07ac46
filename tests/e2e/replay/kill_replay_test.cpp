// The game-over panel's replay in a headless run: the kill is played again between two frames of
// the live game, which goes on as if it had not been.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_binary.hpp"

namespace {

class KillReplayRunTest : public e2e::FolderTest {
  protected:
    // The rifle held on the boss until it falls, the panel's replay (when asked), then Continue and
    // the next level's first seconds.
    std::string Script(bool replay) const {
        return std::string(
                   "{\"t\":0.2,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n"
                   "{\"t\":10,\"touch\":\"up\",\"id\":0,\"x\":0.5,\"y\":0.55}\n") +
               (replay ? "{\"t\":13,\"click\":\"ReplayButton\"}\n" : "") +
               "{\"t\":14,\"click\":\"ContinueButton\"}\n"
               "{\"t\":15,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n"
               "{\"t\":16,\"touch\":\"up\",\"id\":0,\"x\":0.5,\"y\":0.55}\n";
    }
    e2e::Outcome Run(const std::string& name, bool replay) const {
        Write(name + ".script", Script(replay));
        return e2e::RunCommand("timeout 120 " + e2e::Quote(e2e::GameBinary()) +
                               " --headless --fixed-dt 0.016666667 --seed 7 --seconds 18 --prefs " +
                               Path(name + ".prefs") + " --script " + Path(name + ".script") + " --trace " +
                               Path(name + ".trace"));
    }
};

TEST_F(KillReplayRunTest, TheLiveGameGoesOnAsWithoutTheReplay) {
    const e2e::Outcome replayed = Run("replayed", true), plain = Run("plain", false);
    ASSERT_EQ(replayed.exitCode, 0);
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_THAT(replayed.out, testing::HasSubstr("replayed the kill headless: 330 frames shown"))
        << "four seconds before the blow and one and a half after it, at 60 frames a second";
    EXPECT_THAT(plain.out, testing::Not(testing::HasSubstr("replayed the kill")));
    // No line of the replay's, no save of its own, and Continue's next level as without it.
    const std::string trace = Read("replayed.trace");
    EXPECT_THAT(trace, testing::HasSubstr("\"save\""));
    EXPECT_EQ(trace, Read("plain.trace"));
    EXPECT_EQ(Read("replayed.prefs"), Read("plain.prefs"));
}

}  // namespace
