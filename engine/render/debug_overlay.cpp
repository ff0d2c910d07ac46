#include "engine/render/debug_overlay.hpp"

#include <SDL_timer.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <typeinfo>

#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

namespace engine {

DebugOverlay::DebugOverlay(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working directory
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
        if (!e.key.repeat) visible = !visible;
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!visible) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugOverlay::ObjectNode(const SceneObject& object) {
    ImGui::PushID(object.GetInstanceID());
    const auto& children = object.GetTransform().Children();
    const bool active = object.ActiveSelf();
    if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    const bool open = ImGui::TreeNode("object", "%s%s", object.Name().c_str(), active ? "" : " (inactive)");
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
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    smoothedSeconds = smoothedSeconds == 0 ? seconds : smoothedSeconds * 0.95 + seconds * 0.05;
    if (!visible) return;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320, 420), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    if (ImGui::Begin("Debug (F1)")) {
        ImGui::Text("frame %.2f ms (%.0f fps)", smoothedSeconds * 1000,
                    smoothedSeconds > 0 ? 1 / smoothedSeconds : 0);
        ImGui::Text("objects %d", world.ObjectCount());
        ImGui::Text("draw calls %d, meshes %d, triangles %d", stats.drawCalls, stats.meshInstances,
                    stats.triangles);
        ImGui::Text("game time %.2f s, frame %llu", world.Clock().gameTime,
                    static_cast<unsigned long long>(world.Clock().frameCount));
        ImGui::Separator();
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen))
            for (const SceneObject* root : world.RootObjects()) ObjectNode(*root);
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
