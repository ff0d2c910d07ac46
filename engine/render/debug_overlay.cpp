/*
 * Draws the developer's ImGui panel over a rendered frame and decides which SDL events stay with
 * it. Presses are tested against the rectangle saved when the panel was last drawn; Render times
 * the frame, rebuilds the panel from the world and saves that rectangle again. The ImGui context
 * is made before its SDL and OpenGL back ends and destroyed after them.
 */
#include "engine/render/debug_overlay.hpp"

#include <SDL_timer.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <stdexcept>
#include <typeinfo>

#include "engine/log/log.hpp"
#include "engine/render/debug_section.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

constexpr SDL_FRect kFirstPanel{8, 8, 320, 420};

}  // namespace

DebugOverlay::DebugOverlay(SDL_Window* window, SDL_GLContext context) : window(window), panel(kFirstPanel) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working directory
    // Edge resizing grabs a few points outside the panel, which the game would see pressed too.
    ImGui::GetIO().ConfigWindowsResizeFromEdges = false;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    lastCounter = SDL_GetPerformanceCounter();
}

DebugOverlay::~DebugOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugOverlay::HandleSdlEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
        // Repeats are swallowed but do not toggle, so holding F1 flips the panel once.
        if (!e.key.repeat) visible = !visible;
        return true;
    }
    // ImGui is fed while the panel is hidden too, so its idea of pointer and keys is current when
    // the panel comes back.
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!visible) return false;
    // ImGui's own capture flags describe the pointer at its last frame, so a press that comes
    // before the next one would go to the wrong side; the panel's drawn rectangle does not lag.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            return OnPanel(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // SDL gives finger positions as fractions of the window: 0.5 across a window 800 points
        // wide is x 400.
        case SDL_FINGERDOWN: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return OnPanel(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return ImGui::GetIO().WantCaptureKeyboard;
        default:
            return false;
    }
}

// The right and bottom edges are left out: a panel at x 8 and 320 wide holds 8 up to, but not
// including, 328.
bool DebugOverlay::OnPanel(float x, float y) const {
    return x >= panel.x && x < panel.x + panel.w && y >= panel.y && y < panel.y + panel.h;
}

void DebugOverlay::ObjectNode(const SceneObject& object) {
    // The nodes share the label "object", so the instance ID is what keeps siblings and their open
    // states apart.
    ImGui::PushID(object.GetInstanceID());
    const auto& children = object.GetTransform().Children();
    const bool active = object.ActiveSelf();
    if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    const bool open = ImGui::TreeNode("object", "%s%s", object.Name().c_str(), active ? "" : " (inactive)");
    // Popped before the contents are drawn, so the grey marks this row and not the components or
    // children below it.
    if (!active) ImGui::PopStyleColor();
    if (open) {
        for (const auto& c : object.Components())
            if (c->IsAlive()) ImGui::BulletText("%s", detail::TypeName(typeid(*c)).c_str());
        for (const Transform* child : children) ObjectNode(child->Owner());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugOverlay::Render(World& world, const GlRenderer::Stats& stats) {
    // Timed before the visibility check, so time spent hidden does not show up as one very long
    // frame.
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    // A moving average in which 0 means no sample yet: from 16 ms, a single 36 ms frame moves it
    // to 17 ms.
    smoothedSeconds = smoothedSeconds == 0 ? seconds : smoothedSeconds * 0.95 + seconds * 0.05;
    if (!visible) return;

    // The back ends go first because they supply the display size and time step that
    // ImGui::NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Applied on first use, so the panel can be dragged afterwards; with no ini file, each run
    // starts here again.
    ImGui::SetNextWindowPos(ImVec2(kFirstPanel.x, kFirstPanel.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kFirstPanel.w, kFirstPanel.h), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    const bool open = ImGui::Begin("Debug (F1)");
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();  // title bar only when collapsed
    panel = {at.x, at.y, size.x, size.y};
    if (open) {
        ImGui::Text("frame %.2f ms (%.0f fps)", smoothedSeconds * 1000,
                    smoothedSeconds > 0 ? 1 / smoothedSeconds : 0);
        ImGui::Text("objects %d", world.ObjectCount());
        ImGui::Text("draw calls %d, meshes %d, triangles %d", stats.drawCalls, stats.meshInstances,
                    stats.triangles);
        ImGui::Text("game time %.2f s, frame %llu", world.Clock().gameTime,
                    static_cast<unsigned long long>(world.Clock().frameCount));
        ImGui::Separator();
        for (DebugSection* section : world.FindAll<DebugSection>()) {
            // Calling an empty std::function would throw, so a section without a callback is
            // passed over.
            if (!section->IsActiveAndEnabled() || !section->draw) continue;
            if (!ImGui::CollapsingHeader(section->title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            try {
                section->draw();
            } catch (const std::exception& e) {
                Log::Error("debug overlay: section '" + section->title + "': " + e.what());
            }
        }
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen))
            for (const SceneObject* root : world.RootObjects()) ObjectNode(*root);
    }
    // Must be called even when Begin returned false, hence its place outside the branch.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
