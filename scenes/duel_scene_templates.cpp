// The duel's networked objects: the player (archer figure, own camera with the bow, watch
// camera), the follow camera "ArrowCamera" and the arrow.
#include "duel/arrow.h"
#include "duel/bow_controller.h"
#include "duel/bullet_time_camera.h"
#include "duel/duel_protocol.h"
#include "duel/player_manager.h"
#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "scenes/duel_scene_parts.h"
#include "scenes/level_world.h"

namespace quiver::duel_scene {

using namespace engine;

namespace {

// Gives the object a renderer with the shared figure material. Shadows are on unless the caller
// turns them off, as the bow and the arrow do.
MeshRenderer* AddMesh(GameObject* g, std::shared_ptr<const Mesh> mesh, bool shadows = true) {
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = level_scene::FigureMaterial();
    r->castShadows = shadows;
    return r;
}

// Builds the mesh on the first call and keeps it in a function-local static, so each player
// spawned later shares one copy and both archers look alike.
const std::shared_ptr<const Mesh>& ArcherMesh() {
    static const auto mesh = [] {
        Shapes::HumanoidStyle look;
        look.shirt = {0.20f, 0.42f, 0.62f};
        look.accent = {0.85f, 0.70f, 0.25f};
        return Shapes::Share(Shapes::Humanoid(look));
    }();
    return mesh;
}

}  // namespace

// Fills the root it is handed in a fixed order: the figure and the two camera objects first, then
// the components, because BowController and PlayerManager are given pointers to what was made
// before them.
Template PlayerTemplate() {
    return {duel::kPlayerTemplate, [](GameObject& root) {
                GameObject* body = GameObject::Create("Archer", &root);
                AddMesh(body, ArcherMesh());

                GameObject* own = GameObject::Create("Player Camera", &root);
                own->transform().localPosition = {0, kEyeHeight, 0};
                auto* cam = own->AddComponent<Camera>();
                cam->fieldOfView = 60;
                cam->farClipPlane = 500;
                // The bow hangs under the player's own camera, so it turns with the view and
                // vanishes when that camera object is inactive.
                GameObject* bowModel = GameObject::Create("Bow", own);
                bowModel->transform().localPosition = {0.36f, -0.34f, 0.9f};
                bowModel->transform().localRotation = Quaternion::Euler(0, 0, -12);
                bowModel->transform().localScale = Vector3::one() * 0.7f;
                AddMesh(bowModel, Shapes::Share(Shapes::Bow(1.0f)), false);

                GameObject* watch = GameObject::Create("Watch Camera", &root);
                // At 1.6 + 1.6 = 3.2 m up and 3.5 m behind the archer. PlayerManager's
                // seconrCamOffset below holds the same offset measured from eye height, so change
                // both together.
                watch->transform().localPosition = {0, kEyeHeight + 1.6f, -3.5f};
                watch->transform().localRotation = Quaternion::Euler(10, 0, 0);
                auto* watchCam = watch->AddComponent<Camera>();
                watchCam->fieldOfView = 55;
                watchCam->farClipPlane = 500;
                // Both camera objects start inactive, so spawning a player does not by itself take
                // over the view.
                watch->SetActive(false);
                own->SetActive(false);

                auto* bow = root.AddComponent<BowController>();
                bow->arrowTemplate = duel::kArrowTemplate;
                bow->bowTrans = &bowModel->transform();
                bow->playerCam = cam;
                // The order matters to code that picks by index: 0 is the player's own view, 1 the
                // watch camera.
                bow->playerCams = {own, watch};
                // Equal to the field of view the camera was given above; aiming narrows it from 60
                // to 42 degrees.
                bow->normalFov = 60;
                bow->aimFov = 42;
                bow->aimPos = {0.18f, -0.24f, 0.8f};
                bow->smoothValue = 0;

                auto* player = root.AddComponent<PlayerManager>();
                player->HUD = HudTemplate();
                player->seconrCamOffset = {0, 1.6f, -3.5f};
                // The own archer would fill its own camera: only the opponent's copy shows it.
                player->OnStartLocalPlayer.AddListener([body](bool local) { body->SetActive(!local); });
                // Set last because the manager is created after the bow controller that refers to
                // it.
                bow->player = player;
            }};
}

Template ArrowCameraTemplate() {
    return {duel::kArrowCameraTemplate, [](GameObject& root) {
                auto* cam = root.AddComponent<Camera>();
                cam->depth = 2;
                cam->fieldOfView = 50;
                cam->farClipPlane = 500;
                // Only the Camera component is off. The object stays active, unlike the player's
                // cameras, which are switched off as whole objects.
                cam->SetEnabled(false);
                auto* follow = root.AddComponent<BulletTimeCamera>();
                follow->cam = cam;
                follow->distance = 6;
                follow->height = 1.2f;
            }};
}

Template ArrowTemplate() {
    return {duel::kArrowTemplate, [](GameObject& root) {
                root.layer = fps::layers::Arrow;
                GameObject* model = GameObject::Create("Model", &root);
                // Made when the first arrow is built and shared by the later ones, so a shot does
                // not build a new mesh.
                static const auto mesh = Shapes::Share(Shapes::Arrow(0.8f));
                AddMesh(model, mesh, false);
                GameObject* tip = GameObject::Create("Tip", &root);
                // The same 0.8 that is passed to Shapes::Arrow above: a change of the shaft's
                // length has to be made in both places.
                tip->transform().localPosition = {0, 0, 0.8f};

                auto* body = root.AddComponent<Rigidbody>();
                body->mass = 0.05f;
                // Collisions cannot spin the body, so the arrow's direction is left to code that
                // sets it.
                body->freezeRotation = true;
                auto* shape = root.AddComponent<SphereCollider>();
                shape->radius = 0.03f;
                shape->center = {0, 0, 0.3f};
                // A quiver of the shaft when it strikes.
                auto* animator = root.AddComponent<Animator>();
                // Has no sample function, so the model keeps its pose while this clip loops.
                auto fly = std::make_shared<AnimationClip>();
                fly->name = "fly";
                fly->loop = true;
                auto stuck = std::make_shared<AnimationClip>();
                stuck->name = "stuck";
                stuck->length = 0.4f;
                // A swing of up to 3 degrees that fades to nothing over the clip's 0.4 s. At t =
                // 0.2 the fade is 1 - 0.5 = 0.5, giving sin(12) * 3 * 0.5, about -0.8 degrees.
                // Only the model turns; the root with its collider and the tip stay put. The 0.4
                // here must match the clip's length, or the swing stops short or grows again.
                stuck->sample = [](GameObject& g, float t) {
                    if (GameObject* m = g.FindChild("Model"))
                        m->transform().localRotation = Quaternion::Euler(std::sin(t * 60) * 3 * (1 - t / 0.4f), 0, 0);
                };
                animator->AddState("fly", fly);
                animator->AddState("stuck", stuck);
                animator->AddTransition("", "hit", "stuck");

                auto* arrow = root.AddComponent<Arrow>();
                arrow->arrowForce = kArrowSpeed;
                arrow->tip = &tip->transform();
                arrow->rb = body;
                arrow->animator = animator;
            }};
}

}  // namespace quiver::duel_scene
