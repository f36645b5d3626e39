#pragma once
// The loaded objects and the component lifecycle: activation, the start queue, per-frame hooks,
// end-of-frame destroys and scene unloads.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class World {
public:
    World();
    ~World();

    GameObject* CreateObject(std::string name, GameObject* parent);
    void Attach(GameObject& g, std::unique_ptr<Component> c);
    void SetActive(GameObject& g, bool value);
    void SetEnabled(Component& c, bool value);
    void SetParent(GameObject& g, GameObject* parent, bool worldPositionStays);

    // While a batch is open, Awake/OnEnable of newly active components wait until it closes, so a
    // scene or template is wired completely before any of its components wakes.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    void RequestDestroy(GameObject& g, float delaySeconds, double gameTimeNow);
    void RequestDestroy(Component& c);

    // Frame phases.
    void RunFixedUpdate();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void AdvanceModels(float gameDelta, float realDelta);  // animation players and audio sources
    void RunDestroys(double gameTimeNow);
    void DispatchPause(bool paused);
    void DispatchQuit();

    // Destroys every root not kept across loads, at once.
    void UnloadScene();
    // Destroys everything, persistent objects too (engine shutdown).
    void Clear();

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }
    // Changes whenever a component joins or leaves components(); never repeats, across worlds too.
    uint64_t componentsVersion() const { return componentsVersion_; }
    std::vector<GameObject*> Roots() const;
    size_t objectCount() const { return objects_.size(); }

private:
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RefreshActive(GameObject& g);
    void DestroyNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;               // creation order
    std::vector<Component*> models_;                   // audio sources and animation players
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingActivation_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct Delayed {
        Ref<GameObject> target;
        double at;
    };
    std::vector<Delayed> delayedDestroys_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    int batchDepth_ = 0;
    bool needsCompact_ = false;
    uint64_t componentsVersion_;
};

}  // namespace engine
