/*
 * Assembles the kit's arrow, player rig and enemy out of engine objects, and hands the callers the
 * pointers they need for further setup. Arrow::DefaultTemplate returns a named function that fills
 * a given root, while BuildPlayerRig and BuildEnemy fill the object passed in and return a struct
 * of non-owning component pointers. The links between components, such as a hit zone's owner or a
 * weapon's player, are set here right after the components are added. Meshes and the plain
 * material are function-local statics, built on first use and then shared by the objects made
 * later.
 */
#include "platform/engine/shapes.h"
#include "platform/fpskit.h"

namespace fps {

using namespace engine;

namespace {

// Hands out one material instance for what Show dresses, so a change made through any of those
// renderers' material shows on the others as well.
std::shared_ptr<Material> Plain() {
    static const auto material = [] {
        auto m = std::make_shared<Material>();
        m->name = "kit";
        return m;
    }();
    return material;
}

void Show(GameObject& g, const std::shared_ptr<const Mesh>& mesh) {
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = Plain();
}

// The mesh is moved back by 0.8, the same length given to Shapes::Arrow; change both numbers
// together. Arrow::Stick puts the origin at the hit point plus the penetration depth, so that
// depth is measured from the tip.
const std::shared_ptr<const Mesh>& ArrowMesh() {
    // The arrow object's origin is its tip.
    static const auto mesh = Shapes::Share(Shapes::Transformed(Shapes::Arrow(0.8f), {0, 0, -0.8f}));
    return mesh;
}

const std::shared_ptr<const Mesh>& GunMesh() {
    static const auto mesh = [] {
        const Color metal{0.18f, 0.19f, 0.21f};
        Shapes::MeshBuilder b("gun");
        b.Add(Shapes::Box({0.07f, 0.09f, 0.42f}, metal), {0, 0, 0.1f});
        b.Add(Shapes::Cylinder(0.018f, 0.36f, 8, metal), {0, 0.02f, 0.45f}, Quaternion::Euler(90, 0, 0));
        b.Add(Shapes::Box({0.06f, 0.16f, 0.07f}, Shapes::Palette::wood), {0, -0.1f, -0.02f}, Quaternion::Euler(-15, 0, 0));
        return Shapes::Share(b.Build());
    }();
    return mesh;
}

}  // namespace

// The function runs against a fresh root and must keep nothing from one arrow to the next; only
// the mesh and material are shared.
Template Arrow::DefaultTemplate() {
    return {"Arrow", [](GameObject& root) {
                root.layer = layers::Arrow;
                Show(root, ArrowMesh());
                auto* tip = root.AddComponent<SphereCollider>();
                tip->radius = 0.02f;
                auto* body = root.AddComponent<Rigidbody>();
                // Arrow::FixedUpdate moves the transform itself and adds gravity scaled by
                // gravityScale, so the body is kinematic and its own gravity is off. A dynamic
                // body would be moved a second time by the physics step.
                body->isKinematic = true;
                body->useGravity = false;
                body->collisionDetectionMode = CollisionDetectionMode::Continuous;
                auto* arrow = root.AddComponent<Arrow>();

                // Hidden until the game's kill shot shows it; rides behind and above the shaft.
                GameObject* camObject = GameObject::Create("Arrow Camera", &root);
                camObject->transform().localPosition = {0.12f, 0.1f, -1.3f};
                auto* cam = camObject->AddComponent<Camera>();
                cam->depth = 1;
                cam->fieldOfView = 50;
                cam->nearClipPlane = 0.05f;
                auto* follow = camObject->AddComponent<SmoothFollow>();
                follow->target = &root;
                follow->distance = 1.8f;
                follow->height = 0.3f;
                camObject->SetActive(false);
                // Arrow::Update skips its last-target look-ahead while arrowCamera is null, so
                // this link is what enables it.
                arrow->arrowCamera = follow;
            }};
}

PlayerRig BuildPlayerRig(GameObject& rig) {
    PlayerRig out;
    GameObject* body = GameObject::Create("Player", &rig);
    body->tag = kPlayerTag;
    body->layer = layers::Player;
    out.body = body->AddComponent<CharacterController>();
    out.body->radius = 0.35f;
    out.body->height = 1.8f;
    // The centre is half the height of 1.8, which puts the bottom of the capsule at the object's
    // origin, so the player's position is the position of the feet.
    out.body->center = {0, 0.9f, 0};
    // Clearing the Arrow and Water bits from the full mask lets the player walk through arrows and
    // water instead of being stopped by them.
    out.body->collisionMask = LayerMask::Everything & ~(LayerMask::Of(layers::Arrow) | LayerMask::Of(layers::Water));
    out.player = body->AddComponent<Player>();

    GameObject* camObject = GameObject::Create("Main Camera", body);
    camObject->tag = "MainCamera";
    camObject->transform().localPosition = {0, 1.62f, 0};
    out.camera = camObject->AddComponent<Camera>();
    out.camera->nearClipPlane = 0.05f;
    out.cameraController = camObject->AddComponent<CameraController>();
    // The camera controller and the player point at each other, so both components must exist
    // before these links are set.
    out.cameraController->camera = out.camera;
    out.cameraController->player = out.player;
    out.player->cameraController = out.cameraController;

    GameObject* held = GameObject::Create("Weapons", camObject);
    GameObject* bowObject = GameObject::Create("Bow", held);
    bowObject->transform().localPosition = {0.22f, -0.22f, 0.55f};
    bowObject->transform().localRotation = Quaternion::Euler(0, 0, -12);
    bowObject->transform().localScale = Vector3::one() * 0.55f;
    static const auto bowMesh = Shapes::Share(Shapes::Bow());
    Show(*bowObject, bowMesh);
    out.bow = bowObject->AddComponent<Weapon>();
    out.bow->kind = WeaponKind::Bow;
    out.bow->player = out.player;

    GameObject* gunObject = GameObject::Create("Gun", held);
    gunObject->transform().localPosition = {0.2f, -0.2f, 0.35f};
    Show(*gunObject, GunMesh());
    out.gun = gunObject->AddComponent<Weapon>();
    out.gun->kind = WeaponKind::Gun;
    out.gun->player = out.player;
    out.gun->damage = 50;
    out.gun->zoomFOV = 30;
    out.gun->reloadTime = 0.35f;

    out.weapons = body->AddComponent<PlayerWeapons>();
    // The ten slots start as null and only 5 and 8 are filled, so code that walks weaponOrder has
    // to expect empty entries. The assign must come before the indexed writes, which need the
    // slots to exist.
    out.weapons->weaponOrder.assign(10, nullptr);
    out.weapons->weaponOrder[8] = out.bow;
    out.weapons->weaponOrder[5] = out.gun;
    return out;
}

EnemyParts BuildEnemy(GameObject& root, int id, float hitPoints) {
    EnemyParts out;
    root.layer = layers::Enemy;
    // The style is default-constructed on each call, which is why the two static meshes can serve
    // all enemies. A style that varied per call would still show the meshes of the first one.
    const Shapes::HumanoidStyle style;
    static const auto bodyMesh = Shapes::Share(Shapes::HumanoidBody(style));
    static const auto headMesh = Shapes::Share(Shapes::HumanoidHead(style));
    Show(root, bodyMesh);
    out.body = root.AddComponent<CharacterController>();
    out.body->radius = 0.35f;
    out.body->height = style.height;
    out.body->center = {0, style.height * 0.5f, 0};
    out.body->collisionMask = LayerMask::Everything & ~(LayerMask::Of(layers::Arrow) | LayerMask::Of(layers::Water));
    out.ai = root.AddComponent<EnemyAI>();
    out.ai->id = id;
    out.damage = root.AddComponent<EnemyDamage>();
    out.damage->hitPoints = hitPoints;

    GameObject* head = GameObject::Create("Head", &root);
    head->layer = layers::HitZone;
    head->transform().localPosition = Shapes::HumanoidHeadCenter(style);
    Show(*head, headMesh);
    // The collider is a tenth larger than the head radius, so a shot that just grazes the head
    // still counts.
    head->AddComponent<SphereCollider>()->radius = Shapes::HumanoidHeadRadius(style) * 1.1f;
    out.head = head->AddComponent<HitZone>();
    out.head->kind = HitZoneKind::Head;
    // HitZone::Hit multiplies the incoming damage by this, so an arrow worth 40 takes 120 hit
    // points off through the head.
    out.head->damageMultiplier = 3;
    out.head->owner = out.damage;

    GameObject* torso = GameObject::Create("Torso", &root);
    torso->layer = layers::HitZone;
    auto* shape = torso->AddComponent<CapsuleCollider>();
    // Height of the underside of the head. The torso capsule runs from the feet up to it: with a
    // head centre at 1.6 and a radius of 0.1, the height is 1.5 and the centre sits at 0.75.
    const float below = Shapes::HumanoidHeadCenter(style).y - Shapes::HumanoidHeadRadius(style);
    shape->radius = 0.28f;
    shape->height = below;
    shape->center = {0, below * 0.5f, 0};
    out.torso = torso->AddComponent<HitZone>();
    out.torso->owner = out.damage;
    return out;
}

}  // namespace fps
