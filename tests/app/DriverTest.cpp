/*
 * Drives the game by text commands and checks its JSON answers, one to a line. GameHarness takes
 * the commands inside the test, while RunGame and the fork below start the real program and talk
 * to it over standard input and output. The tests run the Demo scene, where a click on SpinButton
 * raises the preference demo_spins by one, so that number shows whether input got through. The
 * last test replays a recorded session and expects the same preferences and the same picture
 * bytes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/PixelImage.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Reads in binary, so two pictures can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the program with the given flags and standard input; returns standard output.
std::string RunGame(const std::string& args, const std::string& input = "") {
    const wt_test::TempFolder dir("driver-in");
    const fs::path in = dir / "input";
    // The unnamed stream is closed at the end of this statement, so the input is on disk before
    // the shell opens it.
    std::ofstream(in) << input;
    const std::string cmd = std::string(WT_GAME_BINARY) + " " + args + " < " + in.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[4096];
        // fread may return less than a full buffer, so just the n bytes read are appended; 0 ends
        // the loop.
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Expects one JSON value on each line; json::parse throws on anything else, which fails the
// calling test.
std::vector<json> Lines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// A driver waiting on an open, silent input still stops on SIGTERM, and says nothing went wrong.
TEST(DriverTest, TerminationStopsADriverWaitingOnItsInput) {
    const wt_test::TempFolder dir("driver");
    int toGame[2], fromGame[2];
    ASSERT_EQ(pipe(toGame), 0);
    ASSERT_EQ(pipe(fromGame), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        close(toGame[1]);
        close(fromGame[0]);
        std::freopen("/dev/null", "w", stderr);
        const std::string dataDir = dir.path().string();
        execl(WT_GAME_BINARY, WT_GAME_BINARY, "--headless", "--scene", "Demo", "--fixed-dt", "0.0166667", "--data-dir",
              dataDir.c_str(), "--driver", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers copied
        // from the test process; the parent then reads end of file instead of an answer.
        _exit(127);
    }
    // If the parent kept its copy of fromGame[1], the pipe would stay open and the read below
    // would never see end of file after the game died.
    close(toGame[0]);
    close(fromGame[1]);
    const std::string step = "step 0.1\n";
    ASSERT_EQ(write(toGame[1], step.data(), step.size()), static_cast<ssize_t>(step.size()));
    char c = 0;
    // A whole answer line proves that the driver has started and read a command, so the signal
    // does not land during start-up. At end of file c holds something else and the next check
    // fails.
    while (read(fromGame[0], &c, 1) == 1 && c != '\n') {}
    ASSERT_EQ(c, '\n') << "the driver answered its first command";
    kill(pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    // Polls up to 200 times, 50 ms apart, about 10 s in all; with WNOHANG waitpid returns 0 while
    // the child still runs.
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) usleep(50 * 1000);
    }
    // done stays 0 here, so the test still fails below, but no game process is left running.
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // The write end stays open until now; closed earlier, the end of input could have stopped the
    // driver instead of the signal.
    close(toGame[1]);
    close(fromGame[0]);
    EXPECT_EQ(done, pid) << "still running 10 s after SIGTERM";
    // A process killed by the signal's default action fails WIFEXITED, so the driver has to handle
    // SIGTERM and exit with 0 itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

GameHarness::Options DemoScene() {
    GameHarness::Options o;
    o.scene = "Demo";
    return o;
}

TEST(DriverTest, ClickingTheDemoButtonGoesThroughThePlayersInputPath) {
    GameHarness h(DemoScene());
    EXPECT_TRUE(h.Command("set-pref demo_spins 4")["ok"]);  // before the scene loads
    // 30 frames for 0.5 s means the harness advances 1/60 s a frame.
    EXPECT_EQ(h.Command("step 0.5")["frame"], 30);
    const auto button = h.Command("find SpinButton");
    ASSERT_TRUE(button["ok"]) << button.dump();
    EXPECT_EQ(button["active"], true);
    EXPECT_NE(std::find(button["components"].begin(), button["components"].end(), "Button"),
              button["components"].end());
    // The button sits at the bottom middle of a 540 x 960 screen.
    EXPECT_NEAR(button["screen"][0].get<double>(), 270.0, 1.0);
    EXPECT_LT(button["screen"][1].get<double>(), 200.0);

    EXPECT_TRUE(h.Command("click SpinButton")["ok"]);
    EXPECT_EQ(h.Command("prefs")["prefs"]["demo_spins"], 5);
    EXPECT_EQ(h.Command("find type:DemoController._counter")["name"], "Spins");
    // A tap on empty page presses nothing.
    EXPECT_TRUE(h.Command("tap 30 480")["ok"]);
    EXPECT_EQ(h.Command("prefs")["prefs"]["demo_spins"], 5);
    // A press that slides off the button before release is no click.
    const double bx = button["screen"][0], by = button["screen"][1];
    // The button's centre lies below y 200, so at y 700 the pointer is well off it when released.
    h.Command("down " + std::to_string(bx) + " " + std::to_string(by));
    h.Command("step 0.05");
    h.Command("move 270 700");
    h.Command("up 270 700");
    h.Command("step 0.05");
    EXPECT_EQ(h.Command("prefs")["prefs"]["demo_spins"], 5);
}

TEST(DriverTest, BadCommandsAnswerWithAnErrorAndTheGameGoesOn) {
    GameHarness h(DemoScene());
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"fly 3", "unknown command 'fly'"},
        {"step", "usage: step SECONDS"},
        {"step -1", "usage: step SECONDS"},
        {"step soon", "usage: step SECONDS"},
        {"tap 10", "usage: tap X Y"},
        {"down x 3", "usage: down X Y"},
        {"find", "usage: find PATH"},
        {"find Nowhere/Nothing", "no object at Nowhere/Nothing"},
        {"find type:NoSuchType", "no active object carries NoSuchType"},
        {"click Ghost", "no object at Ghost"},
        {"log many", "usage: log N"},
        {"set-pref lonely", "usage: set-pref KEY VALUE"},
        {"step 0x10", "usage: step SECONDS"},
        {"step inf", "usage: step SECONDS"},
        {"step 1.5s", "usage: step SECONDS"},
        {"tap 0x10 5", "usage: tap X Y"},
        {"set-pref Coin 99999999999", "the value 99999999999 is outside the stored number's range"},
        {"set-pref Coin -2147483649", "the value -2147483649 is outside the stored number's range"},
    };
    // One harness serves all the cases, so a command that upset the game would also spoil the
    // answers after it.
    for (const auto& c : cases) {
        const auto answer = h.Command(c.line);
        EXPECT_EQ(answer["ok"], false) << c.line;
        EXPECT_EQ(answer["error"], c.error) << c.line;
    }
    EXPECT_EQ(h.Command("step 0.1")["ok"], true);
    // An exponent is accepted, unlike the hexadecimal, infinite and suffixed numbers in the table.
    EXPECT_EQ(h.Command("step 1e-1")["ok"], true);
    EXPECT_FALSE(h.Command("prefs")["prefs"].contains("Coin")) << "a refused number stores nothing";
    // The value runs to the end of the line, so it may hold spaces and UTF-8 text.
    EXPECT_EQ(h.Command("set-pref greeting Xin chào")["ok"], true);
    EXPECT_EQ(h.Command("prefs")["prefs"]["greeting"], "Xin chào");
    const auto lines = h.Command("log 500")["lines"];
    EXPECT_NE(std::find_if(
                  lines.begin(), lines.end(),
                  [](const auto& l) { return l.template get<std::string>().starts_with("Wardrobe Tales starting"); }),
              lines.end());
    EXPECT_EQ(h.Command("log 1")["lines"].size(), 1u);
}

TEST(DriverTest, AHeadlessScreenshotOfTheDemoSceneShowsItsLayers) {
    GameHarness h(DemoScene());
    h.Command("step 0.3");
    const wt_test::TempFolder dir("driver");
    const auto shot = h.Command("screenshot " + (dir / "demo.png").string());
    ASSERT_TRUE(shot["ok"]) << shot.dump();
    auto image = eng::PixelImage::LoadPNG(dir / "demo.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 540);
    ASSERT_EQ(image->height(), 960);
    // Compares red, green and blue, each to within 0.06, and ignores alpha. hex must be a valid
    // colour, because the parsed result is dereferenced directly.
    auto near = [](eng::Color a, const char* hex) -> ::testing::AssertionResult {
        const eng::Color b = *eng::Color::FromHex(hex);
        if (std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "found " << a.ToHex() << ", expected about " << hex;
    };
    // The image has the screen's own size, so only y is turned over: screen y 100 is row 859. dx
    // moves the sampled point sideways in pixels.
    auto at = [&](const json& screen, double dx = 0) {
        // Screen points are bottom-left; image rows count from the top.
        return image->Pixel(static_cast<int>(screen[0].get<double>() + dx),
                            959 - static_cast<int>(screen[1].get<double>()));
    };
    EXPECT_TRUE(near(image->Pixel(4, 4), "#FFF6E9"));                         // the main camera's clear colour
    EXPECT_TRUE(near(at(h.Command("find Star")["screen"], -20), "#FFE08A"));  // the star, left of its eyes
    EXPECT_TRUE(near(at(h.Command("find Badge")["screen"]), "#A8E6CF"));      // drawn by the second camera
    EXPECT_TRUE(near(at(h.Command("find Heart")["screen"]), "#F48FB1"));      // nearest sprite, over the page
    const auto label = h.Command("find SpinButton")["screen"];
    EXPECT_TRUE(near(at(label, -110), "#F7A8C4"));  // the button's paper tag, left of its label
}

TEST(DriverTest, ARecordedSessionReplaysToTheSamePreferencesAndPicture) {
    const wt_test::TempFolder dir("driver");
    const std::string common =
        " --headless --scene Demo --fixed-dt 0.02 --seed 11 --content-dir " + std::string(WT_TEST_CONTENT_DIR);
    const std::string script =
        "step 0.4\nclick SpinButton\nstep 0.3\ntap 270 125\nstep 0.1\nclick SpinButton\nstep 0.35\n"
        "screenshot " +
        (dir / "live.png").string() + "\nprefs\nquit\n";
    const auto live = Lines(RunGame(
        "--driver --data-dir " + (dir / "a").string() + " --record " + (dir / "session.jsonl").string() + common,
        script));
    // Answers come in script order: index 6 is the last step, 7 the screenshot and 8 the prefs, so
    // at least nine are needed.
    ASSERT_GE(live.size(), 9u);
    for (const auto& l : live) ASSERT_TRUE(l["ok"]) << l.dump();
    // At 0.02 s a frame the last step of 0.35 s is 17.5 frames, so the count is read from the
    // answer and not worked out.
    const long frames = live[6]["frame"];
    const json livePrefs = live[8]["prefs"];
    // Two clicks and the tap at 270 125, which also lands on the button, make 3 in a fresh data
    // folder.
    EXPECT_EQ(livePrefs["demo_spins"], 3);

    // The replay has its own data folder, so its preferences come from the replayed input and not
    // from the live run. The whole output is parsed as one JSON value, so nothing else may be
    // printed.
    const auto replayed = json::parse(RunGame(
        "--replay " + (dir / "session.jsonl").string() + " --frames " + std::to_string(frames) + " --data-dir " +
        (dir / "b").string() + " --screenshot " + (dir / "replay.png").string() + " --dump-prefs" + common));
    EXPECT_EQ(replayed, livePrefs);
    const std::string a = ReadAll(dir / "live.png"), b = ReadAll(dir / "replay.png");
    // ReadAll gives an empty string for a missing file, so without this check two missing pictures
    // would count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the replayed picture differs";
}

}  // namespace
