/*
 * Passes calls on objects and components to the running engine's world and routine scheduler,
 * which do the creating, attaching and destroying. Lookups by name, path or tag and the walks
 * along parent and child links are done here. Whatever goes through world() throws
 * std::logic_error while no engine is running. Objects marked dead or inactive can still be in the
 * lists, so the searches filter them.
 */
#include <stdexcept>

#include "platform/engine/app.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "runtime/core/context.h"
#include "runtime/core/routines.h"
#include "runtime/core/world.h"

namespace engine {
namespace {
World& world() {
    World* w = detail::context().world;
    if (!w) throw std::logic_error("no engine is running");
    return *w;
}
}  // namespace

Object::Object() : life_(std::make_shared<char>(0)) {}
Object::~Object() = default;

void Object::Destroy(GameObject* obj, float delaySeconds) {
    // Null is ignored before world() is reached, so it does not throw even without an engine.
    if (obj) world().RequestDestroy(*obj, delaySeconds, detail::context().time.time);
}
void Object::Destroy(Component* component) {
    if (component) world().RequestDestroy(*component);
}
void Object::DontDestroyOnLoad(GameObject* obj) {
    // The mark goes on the root because persistent() reads only the root's flag. Marking a child
    // therefore covers its whole tree, and a child moved under another root follows that root's
    // flag.
    if (obj) obj->root()->persistent_ = true;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string n, GameObject* parent) { return world().CreateObject(std::move(n), parent); }

void GameObject::SetActive(bool value) { world().SetActive(*this, value); }
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    world().SetParent(*this, newParent, worldPositionStays);
}
void GameObject::Attach(std::unique_ptr<Component> c) { world().Attach(*this, std::move(c)); }

GameObject* GameObject::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int GameObject::GetSiblingIndex() const {
    // An object without a parent reports 0, the same as a first child.
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // The object is taken out first, so index counts places among the remaining siblings. Moving A
    // to 2 in [A, B, C] leaves [B, C] and then gives [B, C, A].
    s.erase(s.begin() + GetSiblingIndex());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    // The count is one past the last place once the object is taken out; SetSiblingIndex clamps
    // it, so 3 becomes 2 among three children.
    if (parent_) SetSiblingIndex(parent_->childCount());
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

bool GameObject::persistent() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->persistent_;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    // Each round takes one segment: "a/b" finds a, then b beneath it. An empty path returns this
    // object, and "a/" gives the same result as "a". The first live child of a given name is
    // followed, with no return to a later one of the same name if the rest of the path fails.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (!c->dead_ && c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& f) const {
    // A skipped object takes its whole subtree with it, so includeInactive must be true to reach
    // anything below an inactive object.
    if (dead_ || (!includeInactive && !activeInHierarchy_)) return;
    // False from f leaves out this object's children only; its siblings are still visited.
    if (!f(*this)) return;
    for (GameObject* c : children_) c->VisitSubtree(includeInactive, f);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = world();
    // A slash turns the name into a path whose first segment must name a root. Without one, all
    // objects are searched at whatever depth.
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* r : w.Roots()) {
            if (r->name != rootName) continue;
            GameObject* g = r->FindChild(nameOrPath.substr(slash + 1));
            // A miss here does not end the search, since another root of the same name may hold
            // the path.
            if (g && g->activeInHierarchy_ && !g->pendingDestroy_) return g;
        }
        return nullptr;
    }
    for (auto& o : w.objects())
        if (!o->dead_ && o->activeInHierarchy_ && o->name == nameOrPath) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (auto& o : world().objects())
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == t) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (auto& o : world().objects())
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == t) out.push_back(o.get());
    return out;
}

namespace detail {
const std::vector<Component*>& LiveComponents() { return world().components(); }
uint64_t LiveComponentsVersion() { return world().componentsVersion(); }
bool FindableComponent(const Component* c) {
    // The component's own enabled flag is not looked at, so a caller that cares must test it, as
    // Camera::main does.
    return c->gameObject()->activeInHierarchy() && !c->gameObject()->destroying();
}
}  // namespace detail

GameObject* Instantiate(const Template& t, GameObject* parent) {
    World& w = world();
    w.BeginBatch();
    GameObject* root = w.CreateObject(t.name, parent);
    if (t.build) t.build(*root);
    w.EndBatch();
    return root;
}

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    World& w = world();
    w.BeginBatch();
    GameObject* root = w.CreateObject(t.name, parent);
    if (t.build) t.build(*root);
    // Set after build, so these values replace a position or rotation that build gave the root,
    // and still inside the batch.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    w.EndBatch();
    return root;
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
void Component::SetEnabled(bool value) { world().SetEnabled(*this, value); }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
    // The scheduler counts its ids up from 1, so 0 tells the caller that nothing was started.
    if (!gameObject_->activeInHierarchy() || dead_) {
        Debug::LogWarning("a routine cannot start on the inactive object \"" + gameObject_->name + "\"");
        return 0;
    }
    return detail::context().routines->Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { detail::context().routines->Stop(id); }
void Component::StopAllRoutines() {
    // The scheduler keeps this count, which spares a component without routines the walk over all
    // entries.
    if (routineCount_ > 0) detail::context().routines->StopOwnedBy(this);
}

}  // namespace engine
