// The windowed frame loop and the GL back end in this process, on SDL's offscreen video driver
// (Mesa through EGL), so no display is needed.
#include "engine/app/application.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "content/arena.hpp"
#include "content/looks.hpp"
#include "engine/app/quit_signal.hpp"
#include "engine/input/sdl_event_sink.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/image_file.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/ui_draw_source.hpp"
#include "engine/screen/screen.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"

using engine::Color;
using engine::Vector3;

namespace {

// Counts what the world tells a component about pausing and quitting. The pauses are kept in
// order, so a test can see a repeated or missing notice and not just the final state.
class Recorder : public engine::Component {
  public:
    std::vector<bool> pauses;
    int quits = 0;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnQuit() override { ++quits; }
};

// Keeps the types of the SDL events that get past the loop's own handling, in order of arrival.
// Being both a world system and an event sink, it needs only to be added to the world to be given
// events.
class EventLog : public engine::WorldSystem, public engine::SdlEventSink {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Input;
    // Window events are passed on too; SDL makes its own, so the test leaves them out.
    void HandleSdlEvent(const SDL_Event& e) override {
        if (e.type != SDL_WINDOWEVENT) types.push_back(e.type);
    }
    std::vector<uint32_t> types;
};

// Counts the presses and releases that reach a touch listener. The test owns it as a local, so it
// has to be taken off the touch system before it goes out of scope.
class Fingers : public engine::TouchListener {
  public:
    void OnFingerDown(const engine::Finger&) override { ++downs; }
    void OnFingerUp(const engine::Finger&) override { ++ups; }
    int downs = 0, ups = 0;
};

// A stand-alone source of coloured or textured rectangles for the UI pass. The items are handed
// over in the order they were added, which is the order they are painted in. They are public so
// that a test can change a clip or a texture between two renders.
class Rectangles : public engine::WorldSystem, public engine::UiDrawSource {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Ui;
    void CollectUi(engine::UiDrawList& out) override {
        for (const engine::UiDrawItem& item : items) out.push_back(item);
    }
    void Add(engine::Rect r, Color c, std::shared_ptr<engine::Texture> texture = nullptr) {
        engine::UiDrawItem item;
        item.texture = std::move(texture);
        const engine::Vector2 lo = r.Min(), hi = r.Max();
        // Corners run from the low one around the rectangle, and the texture coordinates follow
        // them, so u grows to the right with x.
        item.vertices = {{{lo.x, lo.y}, {0, 0}, c},
                         {{hi.x, lo.y}, {1, 0}, c},
                         {{hi.x, hi.y}, {1, 1}, c},
                         {{lo.x, hi.y}, {0, 1}, c}};
        // Two triangles that share the diagonal from the low corner to the high one.
        item.indices = {0, 1, 2, 0, 2, 3};
        items.push_back(std::move(item));
    }
    std::vector<engine::UiDrawItem> items;
};

// Gives each test a real window and GL context on the offscreen driver, around the world of the
// base fixture. Input is made by putting events on SDL's queue; they have no effect until
// PollEvents or Run takes them off. Pictures are checked by rendering and reading single pixels
// back.
class ApplicationTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // Set before the application is built, because SDL reads the variable when its video part
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            application = std::make_unique<engine::Application>(World(), engine::WindowSettings{});
        } catch (const std::runtime_error& e) {
            // The skip returns from SetUp and keeps the test body from running, so no test sees
            // the null application or recorder. TearDown still runs, and resetting an empty
            // pointer there does nothing.
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
        recorder = &World().CreateObject("recorder").AddComponent<Recorder>();
    }
    void TearDown() override {
        // The application goes first, while the world it was built on still exists.
        application.reset();
        // The quit request and the screen size are static and outlive the test. Left as they are,
        // a raised signal or a resized window would carry over into the next test in this process.
        engine::QuitSignal::Reset();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
    }
    // Queues an event for the test's window. SDL_Event is a union in which window and mouse button
    // events hold the window id at the same place, so filling in the window member serves a plain
    // mouse press too. SDL copies the event, so the local may go.
    void Push(uint32_t type, uint8_t windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.windowID = SDL_GetWindowID(application->GetWindow().Handle());
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(application->GetWindow().Handle());
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // The left mouse button, or a touch-screen finger, at window point (x, y), y down.
    void PushPress(bool finger, bool down, int x, int y) {
        SDL_Event e{};
        const Uint32 id = SDL_GetWindowID(application->GetWindow().Handle());
        if (finger) {
            e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
            e.tfinger.windowID = id;
            e.tfinger.touchId = 1;
            // SDL gives touch positions as fractions of the window and mouse positions in points.
            // Point (300, 400) becomes about (0.556, 0.417) here, which holds only while the
            // window is 540 x 960.
            e.tfinger.x = static_cast<float>(x) / 540;
            e.tfinger.y = static_cast<float>(y) / 960;
        } else {
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // A tagged main camera ten units in front of the origin, looking along +z. Its black
    // background is what the tests read where nothing is drawn.
    engine::Camera& AddCamera() {
        engine::SceneObject& cam = World().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.backgroundColor = {0, 0, 0, 1};
        cam.GetTransform().SetPosition({0, 0, -10});
        return camera;
    }
    engine::SceneObject& FlatBox(Vector3 at, Color color, float size = 0.5f) {
        engine::SceneObject& o = World().CreateObject("box");
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveMesh::Box(Vector3(size));
        // Unlit, so that a pixel of the box can be compared with the colour given here, without
        // any shading in between.
        r.SetMaterial(engine::Material::Unlit("flat", color));
        return o;
    }
    // Draws the world as it is and reads the picture back, bottom row first.
    Color PixelAt(Vector3 screen) {
        // Each call renders again, so a change made to the world or the UI since the last call
        // shows in the next pixel read.
        application->Renderer().Render(World(), false);
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = application->Renderer().ReadPixels(w, h);
        // Screen points count y upwards, while the rows read back start at the top. In a picture
        // 960 high, y = 120 is row 960 - 1 - 120 = 839. The point must lie inside the window,
        // since the index is not checked.
        const int x = static_cast<int>(screen.x), yFromTop = h - 1 - static_cast<int>(screen.y);
        const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    static bool Near(Color a, Color b) {
        // The tolerance of 0.02 allows a channel to be 5 steps of 255 off. Alpha is not compared,
        // and PixelAt reports it as 1 anyway.
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }
    std::unique_ptr<engine::Application> application;
    Recorder* recorder = nullptr;
};

TEST_F(ApplicationTest, TheWindowSetsTheScreenAndFollowsResizes) {
    EXPECT_EQ(engine::Screen::width, 540);
    EXPECT_EQ(engine::Screen::height, 960);
    // The new size reaches Screen only through the event loop, hence the poll before it is read.
    SDL_SetWindowSize(application->GetWindow().Handle(), 600, 800);
    application->PollEvents();
    EXPECT_EQ(engine::Screen::width, 600);
    EXPECT_EQ(engine::Screen::height, 800);
}

TEST_F(ApplicationTest, FocusAndMinimisingPauseAndResumeTheApplication) {
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(application->PollEvents());
    EXPECT_TRUE(World().ApplicationPaused());
    // Minimising comes while the lost focus has already paused the world, and two events then undo
    // the two causes. The recorder must still hear one pause and one resume, not two of each.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(application->PollEvents());
    EXPECT_FALSE(World().ApplicationPaused());
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false})) << "each change is told once";
}

TEST_F(ApplicationTest, WindowEventsLeaveAPauseMadeElsewhereAlone) {
    World().SetApplicationPaused(true);  // as a script's pause does
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED);
    application->PollEvents();
    EXPECT_TRUE(World().ApplicationPaused());
    // Focus lost and found again around it: the window resumes only a pause it made itself.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    application->PollEvents();
    EXPECT_TRUE(World().ApplicationPaused());
    // The pause made directly is the only one told: losing focus while already paused adds no
    // second notice.
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true}));
}

TEST_F(ApplicationTest, LosingFocusPausesOnlyWhenThePolicySaysSoAndMinimisingAlways) {
    for (const bool policy : {true, false}) {
        SCOPED_TRACE(policy ? "focus loss pauses" : "focus loss does nothing");
        recorder->pauses.clear();
        // The policy is captured by value, so the stored function does not depend on the loop
        // variable. It is asked when focus is lost, so with false neither the loss nor the return
        // of focus is told to the recorder.
        application->SetPauseOnFocusLoss([policy] { return policy; });
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
        application->PollEvents();
        EXPECT_EQ(World().ApplicationPaused(), policy);
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        application->PollEvents();
        EXPECT_FALSE(World().ApplicationPaused());
        const std::vector<bool> told = policy ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(recorder->pauses, told);
        // Minimised, the game is suspended whatever the policy.
        recorder->pauses.clear();
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
        application->PollEvents();
        EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    }
}

TEST_F(ApplicationTest, F12SavesTheNextNumberedScreenshotAndNamesIt) {
    // The process id keeps runs side by side out of each other's folder. Removing what an earlier
    // run left makes the numbering start at 0001.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("boss_arena_f12_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const char* old = std::getenv("XDG_PICTURES_DIR");
    // Copied before setenv, which may make the pointer from getenv invalid. From then on `old`
    // only tells whether the variable was set at all.
    const std::string previous = old ? old : "";
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    AddCamera();
    FlatBox({0, 0, 0}, {1, 0, 0, 1}, 4);
    // Two presses in one poll must give two files, so the second has to see that the first number
    // is taken.
    PushKey(SDLK_F12);
    PushKey(SDLK_F12);
    application->PollEvents();
    // The variable is put back as soon as the poll has written the pictures, before an assertion
    // can leave the test. One that was not set is removed again rather than left empty.
    if (old) {
        setenv("XDG_PICTURES_DIR", previous.c_str(), 1);
    } else {
        unsetenv("XDG_PICTURES_DIR");
    }
    for (const char* name : {"boss-arena-0001.png", "boss-arena-0002.png"}) {
        const auto path = folder / name;
        EXPECT_TRUE(log.Contains("screenshot written to " + path.string())) << name;
        const auto picture = engine::ImageFile::LoadTexture(path.string());
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->width, 540);
        EXPECT_EQ(picture->height, 960);
        // The middle of the picture is the red box the camera looks at.
        const uint8_t* middle = &picture->rgba[(480 * 540 + 270) * 4];
        EXPECT_GT(middle[0], 200);
        EXPECT_LT(middle[1], 50);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "boss-arena-0003.png"));
    std::filesystem::remove_all(folder);
}

TEST_F(ApplicationTest, EventsReachTheSinksButNotTheKeysTheLoopOwns) {
    auto& log = World().AddSystem<EventLog>();
    PushKey(SDLK_a);
    PushKey(SDLK_F1);
    PushKey(SDLK_F11);
    PushKey(SDLK_RETURN, KMOD_LALT);
    Push(SDL_MOUSEBUTTONDOWN);
    application->PollEvents();
    // Of four keys only the plain one arrives. F1, F11 and Alt+Return are used up by the loop, and
    // the mouse press shows that other events still pass.
    EXPECT_EQ(log.types, (std::vector<uint32_t>{SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN}));
    EXPECT_TRUE(application->Overlay().Visible()) << "F1 shows the overlay";
    application->Frame(1.0f / 60);  // drawn with its scene tree
    PushKey(SDLK_F1);
    application->PollEvents();
    EXPECT_FALSE(application->Overlay().Visible());
}

TEST_F(ApplicationTest, APressOnTheDebugPanelIsTheOverlaysAndEveryOtherReachesTheGame) {
    auto& touch = World().AddSystem<engine::TouchInput>();
    Fingers fingers;
    touch.AddListener(fingers, true);
    // The panel first opens at (8, 8) and is 320 x 420 points; the window is 540 x 960.
    struct Case {
        const char* what;
        bool shown, finger;
        int downX, downY, upX, upY;
        // One number serves for both, because a release follows its press: a press the game heard
        // must be released for it, and one the panel took must not end in a lone release.
        int reaching;  // downs and ups the game hears
    } cases[] = {
        {"where the panel would be, hidden", false, false, 100, 300, 100, 300, 1},
        {"on the panel before it is first drawn", true, false, 20, 20, 20, 20, 0},
        {"on the panel", true, false, 100, 300, 100, 300, 0},
        {"a finger on the panel", true, true, 300, 400, 300, 400, 0},
        {"beside the panel", true, false, 400, 300, 400, 300, 1},
        {"a finger below the panel", true, true, 100, 800, 100, 800, 1},
        {"beside, released on the panel", true, false, 400, 800, 100, 100, 1},
    };
    for (const Case& c : cases) {
        // F1 toggles the panel, so it is pressed only when the state differs from the row's. It
        // goes into the queue ahead of the press, so the second row's press arrives when the panel
        // is shown but has not been drawn yet. From (8, 8) the panel reaches to (328, 428), which
        // puts (300, 400) on it and (400, 300) beside it.
        if (application->Overlay().Visible() != c.shown) PushKey(SDLK_F1);
        PushPress(c.finger, true, c.downX, c.downY);
        PushPress(c.finger, false, c.upX, c.upY);
        // Pushing only queues, so the counters can be cleared here; the poll and the frame below
        // deliver the presses.
        fingers.downs = fingers.ups = 0;
        application->PollEvents();
        application->Frame(1.0f / 60);
        EXPECT_EQ(fingers.downs, c.reaching) << c.what;
        EXPECT_EQ(fingers.ups, c.reaching) << c.what;
    }
    // The listener is a local and the world outlives this function, so it must not stay
    // registered.
    touch.RemoveListener(fingers);
}

TEST_F(ApplicationTest, ClosingTheWindowQuitsOnceAndEndsTheLoop) {
    engine::RunLimits limits;
    // Far more frames than needed: the limit only ends the test should the close event be ignored.
    limits.frames = 1000;
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(application->Run(limits), 0);
    // The event was waiting before Run began, so the loop ends before it steps a first frame.
    EXPECT_EQ(World().Clock().frameCount, 0u);
    EXPECT_EQ(recorder->quits, 1);
}

TEST_F(ApplicationTest, ASignalQuitsLikeClosingTheWindow) {
    // The default action of SIGTERM would end the test process, so this relies on the application
    // built in SetUp having the signal caught already.
    std::raise(SIGTERM);
    engine::RunLimits limits;
    limits.frames = 5;
    EXPECT_EQ(application->Run(limits), 0);
    EXPECT_EQ(World().Clock().frameCount, 0u);
    EXPECT_EQ(recorder->quits, 1);
}

TEST_F(ApplicationTest, AFrameLimitEndsTheRunWithItsScreenshot) {
    engine::RunLimits limits;
    limits.frames = 5;
    const auto shot = std::filesystem::temp_directory_path() / "boss_arena_app_shot.png";
    limits.fixedDt = 0.25f;
    limits.screenshotPath = shot.string();
    EXPECT_EQ(application->Run(limits), 0);
    EXPECT_EQ(World().Clock().frameCount, 5u);
    // Five frames of 0.25 make 1.25, and both are exact in binary, so the sum can be compared
    // without a tolerance of its own.
    EXPECT_DOUBLE_EQ(World().Clock().gameTime, 1.25) << "a fixed frame time overrides the clock";
    EXPECT_EQ(recorder->quits, 1);
    const auto picture = engine::ImageFile::LoadTexture(shot.string());
    // Loaded first, then removed, and only then asserted on, so a failure leaves no file behind.
    std::filesystem::remove(shot);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
}

TEST_F(ApplicationTest, MeshesLandWhereWorldToScreenSaysAndFrontFacesShow) {
    engine::Camera& camera = AddCamera();
    const Vector3 spots[] = {{0, 0, 0}, {2, 3, 4}, {-1.5f, -4, 2}};
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) FlatBox(spots[i], colours[i]);
    for (int i = 0; i < 3; ++i) {
        const Vector3 screen = camera.WorldToScreenPoint(spots[i]);
        EXPECT_TRUE(Near(PixelAt(screen), colours[i])) << "box " << i;
        // Sixty pixels to the right must be background, which catches a box drawn too large or a
        // pixel of the right colour by mere overlap.
        EXPECT_TRUE(Near(PixelAt(screen + Vector3(60, 0, 0)), Color::Black())) << "beside box " << i;
    }
    // A quad shows its front to the viewer and nothing from behind.
    for (const float turn : {0.0f, 180.0f}) {
        engine::SceneObject& quad = World().CreateObject("quad");
        // The quad facing the camera stands at x = -3 and the one turned by 180 degrees at x = 3,
        // clear of the boxes above.
        quad.GetTransform().SetPosition({turn == 0 ? -3.0f : 3.0f, 0, 0});
        quad.GetTransform().SetEulerAngles({0, turn, 0});
        auto& r = quad.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveMesh::Quad();
        r.SetMaterial(engine::Material::Unlit("flat", Color::White()));
    }
    EXPECT_TRUE(Near(PixelAt(camera.WorldToScreenPoint({-3, 0, 0})), Color::White())) << "facing the camera";
    EXPECT_TRUE(Near(PixelAt(camera.WorldToScreenPoint({3, 0, 0})), Color::Black())) << "turned away: culled";

    // A nearer box hides a farther one whatever the order they were made in.
    FlatBox({0, 0, -2}, {1, 1, 0, 1}, 0.2f);
    // Both boxes lie on the camera's axis, 8 and 10 units away, so the origin's screen point falls
    // on both and depth has to decide between them.
    EXPECT_TRUE(Near(PixelAt(camera.WorldToScreenPoint({0, 0, 0})), {1, 1, 0, 1}));
}

// The boss's taunt is read whatever is in front of it: a weapon held between it and the camera is
// drawn behind it.
TEST_F(ApplicationTest, TheBubbleIsDrawnOverWhatIsNearer) {
    ContentCatalog catalog;
    content::AddBossMaterials(catalog);
    content::AddBackdrops(catalog);
    const content::Arena arena = content::BuildArena(World(), catalog);
    World().Frame(1.0f / 60);
    const engine::Camera& camera = *arena.camera->GetComponent<engine::Camera>();
    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 panel = World().FindByName("bubblePanel")->GetTransform().Position();
    // Where a held weapon is, on the line from the camera to the panel's middle.
    FlatBox(eye + (panel - eye) * ((-3.5f - eye.z) / (panel.z - eye.z)), {1, 0, 0, 1}, 0.3f);
    const Color seen = PixelAt(camera.WorldToScreenPoint(panel));
    // Green tells them apart: the red box has none, white has it in full.
    EXPECT_GT(seen.g, 0.8f) << "the bubble's white, not the red box: " << seen.r << "," << seen.g << "," << seen.b;
}

// Meshes sharing a mesh and shading are instances of one draw, yet each keeps its own place and
// colour; a mirrored one, whose faces wind the other way, and the trails of effects that look alike
// are a draw each.
TEST_F(ApplicationTest, SharedMeshesAreDrawnAsInstancesEachInItsPlaceAndColour) {
    engine::Camera& camera = AddCamera();
    const auto mesh = engine::PrimitiveMesh::Box(Vector3(0.5f));
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    struct Placed {
        Vector3 at;
        Color colour;
    };
    std::vector<Placed> placed;
    // Four columns at x = -2.25, -0.75, 0.75 and 2.25, in three rows at y = -1.5, 0 and 1.5. Box
    // 5, for example, is in column 1 and row 1, at (-0.75, 0), and green. Neighbours differ in
    // colour, so an instance given another's place or colour shows up.
    for (int i = 0; i < 12; ++i) {
        const Placed p{{static_cast<float>(i % 4) * 1.5f - 2.25f, static_cast<float>(i / 4) * 1.5f - 1.5f, 0},
                       colours[i % 4]};
        engine::SceneObject& o = World().CreateObject("box");
        o.GetTransform().SetPosition(p.at);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        // Each box has a material object of its own. They can still share a draw, since only the
        // colour differs.
        r.SetMaterial(engine::Material::Unlit("flat", p.colour));
        placed.push_back(p);
    }
    engine::SceneObject& mirrored = World().CreateObject("mirrored");
    mirrored.GetTransform().SetPosition({0, 3, 0});
    mirrored.GetTransform().SetLocalScale({-1, 1, 1});
    auto& m = mirrored.AddComponent<engine::MeshRenderer>();
    m.mesh = mesh;
    m.SetMaterial(engine::Material::Unlit("flat", {1, 0, 1, 1}));
    placed.push_back({{0, 3, 0}, {1, 0, 1, 1}});
    const auto spark = engine::Material::Unlit("spark", Color::White(), engine::BlendMode::Additive);
    for (const float x : {-3.0f, 3.0f}) {
        engine::SceneObject& fx = World().CreateObject("trail");
        fx.GetTransform().SetPosition({x, -4, 0});
        auto& e = fx.AddComponent<engine::ParticleEffect>();
        e.SetMaterial(spark);
        e.burst = 5;
        e.Stop();
        e.Play();  // again, with the burst
    }
    World().Frame(1.0f / 60);

    for (const Placed& p : placed)
        EXPECT_TRUE(Near(PixelAt(camera.WorldToScreenPoint(p.at)), p.colour)) << p.at.x << "," << p.at.y;
    // The figures are those of the last render, the one made by the final PixelAt above. The
    // twelve boxes are one draw, the mirrored box a second, and the two trails together the third.
    // The instances are 12 + 1 = 13, so the trails are not counted among them.
    const engine::GlRenderer::Stats& stats = application->Renderer().LastStats();
    EXPECT_EQ(stats.drawCalls, 3) << "the grid, the mirrored box, both trails";
    EXPECT_EQ(stats.meshInstances, 13);
}

TEST_F(ApplicationTest, SkinnedVerticesAreMovedOnTheGpuAsOnTheCpu) {
    engine::Camera& camera = AddCamera();
    engine::SceneObject& body = World().CreateObject("body");
    engine::Transform& bone = World().CreateObject("bone", &body.GetTransform()).GetTransform();
    // A copy of the quad, so that the weights added below stay out of the mesh it came from.
    auto mesh = std::make_shared<engine::Mesh>(*engine::PrimitiveMesh::Quad({1, 1}));
    // Each vertex follows bone 0 with the full weight of 1, so moving that one bone must carry the
    // whole quad along.
    mesh->boneWeights.assign(mesh->vertices.size(), {{0, 0, 0, 0}, {1, 0, 0, 0}});
    auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
    skin.mesh = mesh;
    skin.bones = {&bone};
    // Taken once the bones are listed and before any of them moves. Captured after the move, the
    // bind pose would cancel it and the quad would stay at home.
    skin.CaptureBindPoses();
    skin.SetMaterial(engine::Material::Unlit("skin", {1, 1, 1, 1}));
    const Vector3 home = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(Near(PixelAt(home), Color::White()));
    bone.SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(Near(PixelAt(camera.WorldToScreenPoint({2, 0, 0})), Color::White()));
    EXPECT_TRUE(Near(PixelAt(home), Color::Black())) << "the quad left its bind place";
}

TEST_F(ApplicationTest, UiSourcesAreDrawnOverTheSceneInOrderWithClipsAndTextures) {
    AddCamera();
    // A green box large enough to lie behind the points read where the UI leaves a gap.
    FlatBox({0, 0, 0}, {0, 1, 0, 1}, 4);
    auto& ui = World().AddSystem<Rectangles>();
    ui.Add({100, 100, 200, 200}, {1, 0, 0, 1});
    // It spans 150 to 350 both ways, but the clip cuts it at 300. Point (200, 200) is therefore
    // blue over red, while (320, 320) is inside the rectangle, beyond the clip and outside the red
    // one.
    ui.Add({150, 150, 200, 200}, {0, 0, 1, 1});  // later: on top where they overlap
    ui.items.back().hasClip = true;
    ui.items.back().clip = {0, 0, 300, 300};
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 2;
    texture->height = 1;
    texture->rgba = {255, 255, 0, 255, 0, 255, 255, 255};  // yellow on the left, cyan on the right
    // Drawn from x = 400 to 500, so the points at 405 and 495 have u = 0.05 and 0.95, well away
    // from the middle where the two texels meet. White as the vertex colour leaves the texture's
    // colours as they are.
    ui.Add({400, 800, 100, 100}, {1, 1, 1, 1}, texture);
    EXPECT_TRUE(Near(PixelAt({120, 120, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelAt({200, 200, 0}), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(PixelAt({320, 320, 0}), {0, 1, 0, 1})) << "clipped away: the scene shows through";
    EXPECT_TRUE(Near(PixelAt({405, 850, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt({495, 850, 0}), {0, 1, 1, 1}));

    // A texture freed and replaced is uploaded afresh, even if it reuses the address.
    ui.items.back().texture.reset();
    // With the item's pointer and this one both dropped, the test holds no owner of the old
    // texture when the next is allocated. The new one has the same size, so neither address nor
    // size can be relied on to tell them apart.
    texture.reset();
    auto red = std::make_shared<engine::Texture>();
    red->width = 2;
    red->height = 1;
    red->rgba = {255, 0, 0, 255, 255, 0, 0, 255};
    ui.items.back().texture = red;
    EXPECT_TRUE(Near(PixelAt({405, 850, 0}), {1, 0, 0, 1}));
    red->rgba = {0, 0, 255, 255, 0, 0, 255, 255};
    // The pixels were changed in place, in the same object at the same size. Raising the version
    // is how such a change is made known to the renderer.
    ++red->version;
    EXPECT_TRUE(Near(PixelAt({405, 850, 0}), {0, 0, 1, 1})) << "a new version is uploaded again";
}

}  // namespace
