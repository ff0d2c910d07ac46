#include <array>

#include "engine/scene/world.hpp"

namespace engine {

bool World::Findable(const Component& c) const {
    const SceneObject& owner = *c.owner;
    if (c.destroyed || c.destroyPending || owner.destroyed || owner.isTemplate || !owner.activeInHierarchy)
        return false;
    // Objects on their way out (a deferred destroy) are no longer found, nor is what is below them.
    if (pendingDestroy.empty()) return true;
    for (const Transform* t = &owner.GetTransform(); t; t = t->Parent())
        if (t->Owner().destroyPending) return false;
    return true;
}

void World::VisitFindable(size_t classIndex, bool (*derives)(const Component&), Visitor visitor) const {
    if (derivesFrom.size() <= classIndex) derivesFrom.resize(classIndex + 1);
    std::vector<signed char>& verdicts = derivesFrom[classIndex];
    verdicts.resize(byConcrete.size(), -1);

    // Where each matching list is read from; lists are merged by creation order.
    struct Cursor {
        size_t list;
        size_t next;
    };
    constexpr size_t kInline = 8;
    std::array<Cursor, kInline> inlineCursors;
    std::vector<Cursor> moreCursors;
    size_t count = 0;
    auto add = [&](Cursor cursor) {
        if (count < kInline) {
            inlineCursors[count] = cursor;
        } else {
            if (moreCursors.empty()) moreCursors.assign(inlineCursors.begin(), inlineCursors.end());
            moreCursors.push_back(cursor);
        }
        ++count;
    };
    for (size_t i = 0; i < byConcrete.size(); ++i) {
        if (byConcrete[i].empty()) continue;  // a class with nothing alive is judged when it has
        if (verdicts[i] < 0) verdicts[i] = derives(*byConcrete[i].front()) ? 1 : 0;
        if (verdicts[i]) add({i, 0});
    }
    Cursor* cursors = count <= kInline ? inlineCursors.data() : moreCursors.data();

    // A visitor may create components; the lists are read by index so that they may grow.
    while (true) {
        Cursor* best = nullptr;
        uint64_t bestOrder = 0;
        for (size_t k = 0; k < count; ++k) {
            const std::vector<Component*>& list = byConcrete[cursors[k].list];
            if (cursors[k].next >= list.size()) continue;
            const uint64_t order = list[cursors[k].next]->creationOrder;
            if (!best || order < bestOrder) {
                best = &cursors[k];
                bestOrder = order;
            }
        }
        if (!best) return;
        Component* c = byConcrete[best->list][best->next++];
        if (Findable(*c) && !visitor.visit(visitor.context, *c)) return;
    }
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* World::FindByName(std::string_view name) const {
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && o->Name() == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && !o->transform->parent) out.push_back(o.get());
    return out;
}

}  // namespace engine
