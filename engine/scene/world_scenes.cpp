/*
 * Builds scenes and templates from builders registered by name; registering a name again replaces
 * its builder. LoadScene destroys the roots not marked keep-alive, then runs the builder inside a
 * batch under a new scene number. LoadTemplate builds at the first request and hands back the same
 * object while it lives.
 */
#include "engine/scene/world.hpp"

namespace engine {

void World::RegisterScene(std::string name, std::function<void(World&)> builder) {
    sceneBuilders[std::move(name)] = std::move(builder);
}

void World::LoadScene(std::string_view name) {
    auto it = sceneBuilders.find(name);
    // Thrown before anything is destroyed, so an unknown name leaves the current scene standing.
    if (it == sceneBuilders.end()) throw std::invalid_argument("no scene named '" + std::string(name) + "'");
    for (SceneObject* root : RootObjects())
        if (root->sceneId != kKeepAliveScene) DestroyNow(*root);
    activeScene = nextScene++;
    BeginBatch();
    try {
        it->second(*this);
    } catch (...) {
        EndBatch();
        throw;
    }
    EndBatch();
}

void World::KeepAlive(SceneObject& object) {
    SceneObject& root = object.transform->Root().Owner();
    std::vector<SceneObject*> tree;
    Subtree(root, tree, false);
    // Marking starts from the root because LoadScene tests only the sceneId of roots.
    for (SceneObject* o : tree) o->sceneId = kKeepAliveScene;
}

void World::RegisterTemplate(std::string name, std::function<SceneObject&(World&)> builder) {
    templateBuilders[std::move(name)] = std::move(builder);
}

SceneObject* World::LoadTemplate(std::string_view name) {
    if (auto it = templates.find(name); it != templates.end())
        if (SceneObject* t = it->second.Get()) return t;
    auto it = templateBuilders.find(name);
    if (it == templateBuilders.end()) return nullptr;
    ++templateDepth;
    SceneObject* root = nullptr;
    try {
        root = &it->second(*this);
    } catch (...) {
        --templateDepth;
        throw;
    }
    --templateDepth;
    // Stored only after the builder succeeds; one that threw runs again at the next request.
    templates[std::string(name)] = Ref<SceneObject>(root);
    return root;
}

}  // namespace engine
