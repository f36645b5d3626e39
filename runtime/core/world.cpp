/*
 * Owns the game objects and drives their components through Awake, OnEnable, Start, the update
 * passes, OnDisable and OnDestroy. Attach and the setters for activity, enabling and parent lead
 * to Activate or Deactivate, whose flags keep the callbacks paired. Starts wait in a queue for
 * RunStarts. Destroying has two stages: objects and components are first marked dead while their
 * callbacks run, and Compact later purges the lists and frees the memory, so raw pointers stay
 * usable in between.
 */
#include "runtime/core/world.h"

#include <algorithm>

#include "platform/engine/animation.h"
#include "platform/engine/app.h"
#include "platform/engine/audio.h"
#include "runtime/core/context.h"
#include "runtime/core/routines.h"

namespace engine {

namespace {
uint64_t NextComponentsVersion() {
    // One counter serves all worlds, so a version remembered from one world cannot match
    // another's.
    static uint64_t last = 0;
    return ++last;
}
}  // namespace

World::World() : componentsVersion_(NextComponentsVersion()) {}
World::~World() { Clear(); }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // Each object has its own heap allocation, so raw pointers to it survive growth of the vector.
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject* g = objects_.back().get();
    if (parent) {
        g->parent_ = parent;
        parent->children_.push_back(g);
        g->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return g;
}

void World::Attach(GameObject& g, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = &g;
    g.components_.push_back(std::move(c));
    components_.push_back(raw);
    componentsVersion_ = NextComponentsVersion();
    if (dynamic_cast<AudioSource*>(raw) || dynamic_cast<Animation*>(raw) || dynamic_cast<Animator*>(raw))
        models_.push_back(raw);
    if (g.activeInHierarchy_) Activate(*raw);
}

// Awake runs once in a component's life, OnEnable on each activation. During a batch the component
// is only queued, and EndBatch brings it back here.
void World::Activate(Component& c) {
    if (batchDepth_ > 0) {
        pendingActivation_.push_back(&c);
        return;
    }
    if (c.dead_ || c.pendingDestroy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component, deactivated its object or asked for its destruction,
    // so everything is tested again. The flag is set before OnEnable so that a nested call does
    // not repeat it.
    if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy_ && !c.pendingDestroy_) {
        c.enableCalled_ = true;
        c.OnEnable();
        if (!c.started_) startQueue_.push_back(&c);
    }
}

void World::Deactivate(Component& c) {
    // OnDisable runs only to match an earlier OnEnable; clearing the flag first keeps a nested
    // call from sending it twice.
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Activations may open batches of their own (templates made in Awake); take the queue as it grows.
    for (size_t i = 0; i < pendingActivation_.size(); ++i) {
        Component* c = pendingActivation_[i];
        // Compact nulls entries that died while queued. A component whose object is inactive by
        // now is dropped; RefreshActive activates it when the object comes back.
        if (c && !c->dead_ && c->gameObject_->activeInHierarchy_) Activate(*c);
    }
    pendingActivation_.clear();
}

void World::RefreshActive(GameObject& g) {
    const bool now = g.activeSelf_ && (!g.parent_ || g.parent_->activeInHierarchy_);
    // If this object's state is unchanged, its descendants' states are too, so the walk can stop
    // here.
    if (now == g.activeInHierarchy_) return;
    g.activeInHierarchy_ = now;
    if (now) {
        // Callbacks may add components, hence the index loop, or deactivate this object, which
        // ends it.
        for (size_t i = 0; i < g.components_.size() && g.activeInHierarchy_; ++i) Activate(*g.components_[i]);
    } else {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            Deactivate(c);
            // Routines stop when the object goes inactive; merely disabling the component through
            // SetEnabled leaves them running.
            if (c.routineCount_ > 0) detail::context().routines->StopOwnedBy(&c);
        }
    }
    for (size_t i = 0; i < g.children_.size(); ++i) RefreshActive(*g.children_[i]);
}

void World::SetActive(GameObject& g, bool value) {
    if (g.activeSelf_ == value) return;
    g.activeSelf_ = value;
    RefreshActive(g);
}

void World::SetEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    c.enabled_ = value;
    // On an inactive object only the flag changes; Activate reads it once the object becomes
    // active.
    if (!c.gameObject_->activeInHierarchy_) return;
    if (value)
        Activate(c);
    else
        Deactivate(c);
}

void World::SetParent(GameObject& g, GameObject* parent, bool worldPositionStays) {
    if (g.parent_ == parent) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &g) {
            Debug::LogError("SetParent: an object cannot become a child of its own descendant");
            return;
        }
    // Read before relinking, because these values depend on the old parent chain.
    const Vector3 worldPos = g.transform_.position();
    const Quaternion worldRot = g.transform_.rotation();
    const Vector3 worldScale = g.transform_.lossyScale();
    if (g.parent_) {
        auto& siblings = g.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &g));
    }
    g.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&g);
        // A kept root that becomes a child follows its new root's scene.
        g.persistent_ = false;
    }
    if (worldPositionStays) {
        g.transform_.SetPosition(worldPos);
        g.transform_.SetRotation(worldRot);
        const Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3::one();
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 needs a local
        // 3. An axis the parent scales to zero gets 0.
        g.transform_.localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                   ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    RefreshActive(g);
}

void World::RequestDestroy(GameObject& g, float delaySeconds, double gameTimeNow) {
    if (g.pendingDestroy_ || g.dead_) return;
    if (delaySeconds > 0) {
        // Kept as a Ref because the object may die before its time. A delay of 2 asked for at 10
        // falls due in the first RunDestroys at 12 or later.
        delayedDestroys_.push_back({Ref<GameObject>(&g), gameTimeNow + delaySeconds});
        return;
    }
    g.pendingDestroy_ = true;
    destroyQueue_.push_back(&g);
}

void World::RequestDestroy(Component& c) {
    if (c.pendingDestroy_ || c.dead_) return;
    c.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(&c);
}

void World::RunFixedUpdate() {
    // The count is fixed at the start, so components added during the pass wait for the next one.
    // Compact must not run inside a pass, as it shortens this list.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enableCalled_) c->FixedUpdate();
    }
}

void World::RunStarts() {
    // Starts may enable more components; those start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // A component disabled and enabled again before its Start is queued twice; started_ makes
        // the second entry do nothing. One that is disabled now gets queued again by its next
        // OnEnable.
        if (c && !c->dead_ && !c->started_ && c->enableCalled_) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

void World::RunUpdate() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enableCalled_) c->Update();
    }
}

void World::RunLateUpdate() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enableCalled_) c->LateUpdate();
    }
}

void World::AdvanceModels(float gameDelta, float realDelta) {
    const size_t n = models_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = models_[i];
        if (!c->enableCalled_) continue;
        if (auto* a = dynamic_cast<AudioSource*>(c)) {
            // Audio follows real time, while both kinds of animation follow game time and stand
            // still when gameDelta is 0.
            a->AdvanceModel(realDelta);
        } else if (auto* anim = dynamic_cast<Animation*>(c)) {
            anim->Advance(gameDelta);
        } else if (auto* animator = dynamic_cast<Animator*>(c)) {
            animator->Advance(gameDelta);
        }
    }
}

void World::DispatchPause(bool paused) {
    // Disabled components are told too, provided Awake has run.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_ && !components_[i]->dead_) components_[i]->OnApplicationPause(paused);
}

void World::DispatchQuit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_ && !components_[i]->dead_) components_[i]->OnApplicationQuit();
}

void World::DestroyComponentNow(Component& c) {
    if (c.dead_) return;
    Deactivate(c);
    if (c.routineCount_ > 0) detail::context().routines->StopOwnedBy(&c);
    // OnDestroy is the counterpart of Awake, so a component that was never awake does not get it.
    // The memory stays until Compact, since callers up the stack may still hold the pointer.
    if (c.awoken_) c.OnDestroy();
    c.dead_ = true;
    needsCompact_ = true;
}

void World::DestroyNow(GameObject& g) {
    if (g.dead_) return;
    g.pendingDestroy_ = true;
    // OnDisable for the whole subtree first, then OnDestroy, parents before children.
    if (g.activeInHierarchy_) {
        g.activeSelf_ = false;
        RefreshActive(g);
    }
    std::vector<GameObject*> subtree{&g};
    // Appending while reading by index lists the subtree level by level, which puts parents before
    // their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->children_) subtree.push_back(child);
    for (GameObject* o : subtree) {
        o->pendingDestroy_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(*o->components_[i]);
    }
    // Only the top object is unlinked; the links below it can stay, as the whole subtree dies
    // together.
    if (g.parent_) {
        auto& siblings = g.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &g));
        g.parent_ = nullptr;
    }
    for (GameObject* o : subtree) o->dead_ = true;
    needsCompact_ = true;
}

void World::RunDestroys(double gameTimeNow) {
    for (auto& d : delayedDestroys_) {
        if (GameObject* g = d.target.get(); g && d.at <= gameTimeNow) {
            // Without a delay this lands in destroyQueue_, so it is carried out in this same run;
            // the emptied target marks the timer for removal.
            RequestDestroy(*g, 0, gameTimeNow);
            d.target = Ref<GameObject>();
        }
    }
    std::erase_if(delayedDestroys_, [](const Delayed& d) { return !d.target; });
    // OnDestroy may destroy more; take the queues as they grow.
    for (size_t i = 0; i < componentDestroyQueue_.size() || i < destroyQueue_.size(); ++i) {
        if (i < componentDestroyQueue_.size()) {
            Component* c = componentDestroyQueue_[i];
            // An earlier entry may have destroyed this component's object, and the component with
            // it.
            if (!c->dead_ && !c->gameObject_->dead_) DestroyComponentNow(*c);
        }
        if (i < destroyQueue_.size()) DestroyNow(*destroyQueue_[i]);
    }
    componentDestroyQueue_.clear();
    destroyQueue_.clear();
    Compact();
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Queued pointers to the dead go before the dead are freed.
    auto dead = [](Component* c) { return c && c->dead_; };
    // Nulled rather than erased, so positions in the queues do not shift; the loops reading them
    // skip null.
    std::replace_if(startQueue_.begin(), startQueue_.end(), dead, nullptr);
    std::replace_if(pendingActivation_.begin(), pendingActivation_.end(), dead, nullptr);
    std::erase_if(models_, dead);
    if (std::erase_if(components_, [](Component* c) { return c->dead_; }) > 0) componentsVersion_ = NextComponentsVersion();
    for (auto& o : objects_) {
        if (o->dead_) continue;
        auto& cs = o->components_;
        for (auto& c : cs)
            if (c->dead_) graveyard_.push_back(std::move(c));
        std::erase(cs, nullptr);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
    graveyard_.clear();
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->dead_) roots.push_back(o.get());
    return roots;
}

void World::UnloadScene() {
    // Roots returns a copy, so OnDestroy may create objects without disturbing this loop.
    for (GameObject* root : Roots())
        if (!root->persistent_) DestroyNow(*root);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    // Timers of kept objects carry on into the next scene.
    std::erase_if(delayedDestroys_, [](const Delayed& d) {
        const GameObject* g = d.target.get();
        return !g || g->dead_ || g->pendingDestroy_;
    });
    Compact();
}

void World::Clear() {
    // Unlike UnloadScene, this takes the persistent roots as well.
    for (GameObject* root : Roots()) DestroyNow(*root);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    Compact();
}

}  // namespace engine
