#pragma once
// Objects, transforms and components: the scene graph the game is written against.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;
class Component;
class Collider;
struct Collision;
class Routine;

// Base of everything the engine can destroy. A Ref to it reads as null once it is destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Destroyed at the end of the frame (or after `delaySeconds` of game time).
    static void Destroy(GameObject* obj, float delaySeconds = 0);
    static void Destroy(Component* component);
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    std::weak_ptr<void> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// A pointer that turns null when its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p), life_(p ? p->lifeToken() : std::weak_ptr<void>{}) {}  // NOLINT: implicit by design
    T* get() const { return p_ && !life_.expired() ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* p_ = nullptr;
    std::weak_ptr<void> life_;
};

// Position, rotation and scale of a GameObject, local to its parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale = Vector3::one();

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 delta, bool inWorldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool inWorldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void SetPositionAndRotation(Vector3 p, Quaternion r) { SetPosition(p); SetRotation(r); }

private:
    GameObject* owner_;
};

// A node of the scene: name, tag, layer, activation, children in order, components.
class GameObject final : public Object {
public:
    // Created in the active scene; under `parent` when given (keeping local values as they are).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;  // nullptr when out of range
    const std::vector<GameObject*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    GameObject* root();
    // A descendant by name or by a "Child/Grandchild" path, active or not.
    GameObject* FindChild(std::string_view path) const;
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool persistent() const;  // kept across scene loads
    bool destroying() const { return pendingDestroy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            for (auto& c : g.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finders over the loaded objects that are active in the hierarchy. Find accepts a
    // "Root/Child" path as well as a plain name.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Object;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> c);
    void VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& f) const;

    Transform transform_{this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
    bool dead_ = false;
};

namespace detail {
// Every live component in creation order (includes those on inactive objects).
const std::vector<Component*>& LiveComponents();
// Changes whenever a component joins or leaves LiveComponents().
uint64_t LiveComponentsVersion();
bool FindableComponent(const Component* c);

// The live components that are a T, in creation order (inactive ones too). The type test runs over
// every component only when one came or went, not on each of the many lookups a frame makes.
template <class T>
const std::vector<T*>& LiveComponentsOfType() {
    static std::vector<T*> list;
    static uint64_t version = 0;  // versions start at 1
    if (const uint64_t now = LiveComponentsVersion(); version != now) {
        list.clear();
        for (Component* c : LiveComponents())
            if (auto* t = dynamic_cast<T*>(c)) list.push_back(t);
        version = now;
    }
    return list;
}
}  // namespace detail

// The first component of type T on an object that is active in the hierarchy, in creation order.
template <class T>
T* FindObjectOfType() {
    for (T* t : detail::LiveComponentsOfType<T>())
        if (detail::FindableComponent(t)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (T* t : detail::LiveComponentsOfType<T>())
        if (detail::FindableComponent(t)) out.push_back(t);
    return out;
}

// A template for creating objects at run time (the engine's prefab): a named builder that fills in
// a fresh root object. Components it adds wake once the whole template is built.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);

using RoutineId = uint64_t;

// Base of every scene component. Hooks run in the engine's frame order (see runtime/core/engine.h).
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }

    // Starts a routine owned by this component: it runs at once to its first wait. Returns 0 and
    // starts nothing when the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool pendingDestroy_ = false;
    bool dead_ = false;
    int routineCount_ = 0;
};

}  // namespace engine
