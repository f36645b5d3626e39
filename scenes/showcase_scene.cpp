/*
 * Builds a complete demo scene in code: low-poly ground with scattered trees and rocks, figures
 * and boards to aim at, a camera holding a bow, two lights and a HUD. BuildShowcaseScene runs the
 * steps and passes one shared material to the world, target and camera builders. GroundHeight
 * shapes the terrain mesh and also gives the height of the objects placed on it, so the two must
 * stay the same function. The DayNightSwitch on the HUD canvas ties the halves together: it
 * receives the sun and moon, and BuildHud connects its button and label. The numbers shown on the
 * HUD are fixed samples.
 */
#include "scenes/showcase_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/icons.h"
#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "scenes/scatter.h"

namespace quiver {

using namespace engine;

namespace {

// ---- scenery -----------------------------------------------------------------------------------

// The ground: flat where the targets stand, rolling hills further out.
float GroundHeight(float x, float z) {
    // Static, so the two height functions are built on the first call and reused; this code runs
    // for the terrain mesh and again for the objects placed on it.
    static const auto hills = Shapes::RollingHills(7, 70, 3);
    static const auto bumps = Shapes::RollingHills(0.6f, 9, 11);
    // Distance from (0, 8), the same centre the trees are scattered around in BuildWorld.
    const float d = std::sqrt(x * x + (z - 8) * (z - 8));
    // Runs from 0 at distance 22 to 1 at distance 62. At 42 it is 0.5, so the hills count for a
    // quarter (squared below, for a soft start) and the bumps for half. Within 22 the height is
    // exactly 0.
    const float open = Mathf::Clamp01((d - 22) / 40);
    // The middle stays flat so the ground marker lies on it.
    return (hills(x, z) + 4.5f) * open * open + bumps(x, z) * open;
}


// The mesh and material arrive as shared pointers and are moved into the renderer, so objects
// given the same ones share them instead of holding copies.
MeshRenderer* AddMesh(GameObject* g, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material, bool shadows = true) {
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    r->castShadows = shadows;
    return r;
}

// Position, yaw and scale are relative to the parent. Rotation is limited to the vertical axis and
// scale is uniform; a caller that needs a tilt sets localRotation afterwards, as the target boards
// do.
GameObject* Prop(const char* name, GameObject* parent, const std::shared_ptr<const Mesh>& mesh,
                 const std::shared_ptr<Material>& material, Vector3 position, float yaw = 0, float scale = 1) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = position;
    g->transform().localRotation = Quaternion::Euler(0, yaw, 0);
    g->transform().localScale = Vector3::one() * scale;
    AddMesh(g, mesh, material);
    return g;
}

void BuildWorld(GameObject* world, const std::shared_ptr<Material>& figures) {
    Shapes::TerrainOptions ground;
    ground.size = {320, 320};
    ground.resolution = 64;  // 5 m cells: low-poly hills, and the frame's largest mesh kept small
    // Trees, rocks and targets ask the same function for their height. Between the 5 m grid points
    // the mesh only approximates it, so small differences are normal on slopes.
    ground.height = GroundHeight;
    // The ground receives shadows; its gentle hills need not cast any.
    Prop("Terrain", world, Shapes::Share(Shapes::Terrain(ground)), figures, {0, 0, 0})->GetComponent<MeshRenderer>()->castShadows = false;

    // A few variants of each kind, shared by many objects (they draw as one batch each).
    std::vector<std::shared_ptr<const Mesh>> pines, rounds, rocks;
    // The sizes of these three lists are tied to the factors 3.99 and 2.99 used below to pick from
    // them. Change a count and its factor has to change too, or the new variants are not picked or
    // the index runs past the end.
    for (uint32_t i = 0; i < 4; ++i) pines.push_back(Shapes::Share(Shapes::PineTree(6 + static_cast<float>(i), i + 1)));
    for (uint32_t i = 0; i < 3; ++i) rounds.push_back(Shapes::Share(Shapes::RoundTree(5 + static_cast<float>(i), i + 7)));
    for (uint32_t i = 0; i < 3; ++i) rocks.push_back(Shapes::Share(Shapes::Rock(1, i + 3)));

    GameObject* trees = GameObject::Create("Trees", world);
    // The trees and the rocks draw from this one sequence. Adding or removing a draw in the tree
    // loop therefore moves the trees after it and the rocks as well.
    Scatter dice(2026);
    for (int i = 0; i < 140; ++i) {
        const float angle = dice.Range(0, 2 * Mathf::PI);
        // Distance is drawn evenly rather than by area, so the forest is densest near the clearing
        // and thins out with distance.
        const float dist = dice.Range(17, 120);
        const float x = std::cos(angle) * dist, z = 8 + std::sin(angle) * dist;
        // A dropped spot is not tried again, so 140 is an upper limit. For example, distance 30
        // straight towards the camera gives x = 0, z = -22 and is skipped.
        if (z < -10 && std::abs(x) < 25) continue;  // keep the view from the camera open
        const bool pine = dice.Next() < 0.65f;
        // Next stays below 1, so the product stays below 3.99 and the cast gives 0 to 3; a draw of
        // 0.5 gives 1.995, index 1. Either branch takes one draw, which keeps the sequence in
        // step.
        const auto& mesh = pine ? pines[static_cast<size_t>(dice.Next() * 3.99f)] : rounds[static_cast<size_t>(dice.Next() * 2.99f)];
        // Sunk by 0.1 so that a trunk's foot does not hang in the air where the ground slopes.
        Prop(pine ? "Pine" : "Tree", trees, mesh, figures, {x, GroundHeight(x, z) - 0.1f, z}, dice.Range(0, 360), dice.Range(0.8f, 1.3f));
    }
    GameObject* stones = GameObject::Create("Rocks", world);
    for (int i = 0; i < 36; ++i) {
        const float x = dice.Range(-40, 40), z = dice.Range(-4, 60);
        // Keeps a lane 6 wide free of rocks from the camera's side up to z = 30, past the furthest
        // figure at z = 29. As with the trees, a skipped rock is not replaced.
        if (std::abs(x) < 3 && z < 30) continue;
        Prop("Rock", stones, rocks[static_cast<size_t>(dice.Next() * 2.99f)], figures, {x, GroundHeight(x, z), z}, dice.Range(0, 360),
             dice.Range(0.5f, 1.8f));
    }
}

void BuildTargets(GameObject* world, const std::shared_ptr<Material>& figures) {
    GameObject* targets = GameObject::Create("Targets", world);
    // The y of these positions is not used; the height comes from GroundHeight below.
    const struct {
        Vector3 at;
        Color shirt;
    } people[] = {{{-4.5f, 0, 11}, {0.62f, 0.18f, 0.15f}},
                  {{3.2f, 0, 15}, {0.20f, 0.36f, 0.62f}},
                  {{-1.2f, 0, 23}, {0.30f, 0.48f, 0.22f}},
                  {{8.5f, 0, 29}, {0.55f, 0.42f, 0.18f}}};
    int n = 0;
    for (const auto& p : people) {
        Shapes::HumanoidStyle style;
        style.shirt = p.shirt;
        // The counter goes up before it is used, so names run from "Enemy 1" to "Enemy 4" and the
        // yaw below sees the same number.
        GameObject* enemy = GameObject::Create(("Enemy " + std::to_string(++n)).c_str(), targets);
        enemy->transform().localPosition = {p.at.x, GroundHeight(p.at.x, p.at.z), p.at.z};
        // A half turn, varied so the figures do not stand in parallel: n = 1 gives 180, 2 gives
        // 192, 3 gives 168 and 4 gives 180 again.
        enemy->transform().localRotation = Quaternion::Euler(0, 180 + 12.f * static_cast<float>(n % 3 - 1), 0);
        // The shirt colour goes into the mesh, not the material. That costs a body mesh per figure
        // but lets them share one material.
        AddMesh(enemy, Shapes::Share(Shapes::HumanoidBody(style)), figures);
        // The head is its own object, as a head-shot collider needs.
        GameObject* head = GameObject::Create("Head", enemy);
        // The centre must come from the same style as the body mesh, or the head would not sit on
        // the neck. As a child, it follows the body's position and yaw.
        head->transform().localPosition = Shapes::HumanoidHeadCenter(style);
        AddMesh(head, Shapes::Share(Shapes::HumanoidHead(style)), figures);
    }
    const auto board = Shapes::Share(Shapes::TargetBoard(0.6f));
    const auto post = Shapes::Share(Shapes::Box({0.12f, 1.2f, 0.12f}, Shapes::Palette::wood));
    for (const Vector3 at : {Vector3{-7.5f, 0, 13}, Vector3{6, 0, 9}}) {
        GameObject* stand = GameObject::Create("Target Board", targets);
        stand->transform().localPosition = {at.x, GroundHeight(at.x, at.z), at.z};
        stand->transform().localRotation = Quaternion::Euler(0, 180, 0);
        Prop("Post", stand, post, figures, {0, 0.6f, 0.06f});
        GameObject* face = Prop("Face", stand, board, figures, {0, 1.45f, 0});
        // Replaces the rotation Prop has set, since Prop takes a yaw and this is a backward or
        // forward tilt about the x axis.
        face->transform().localRotation = Quaternion::Euler(-8, 0, 0);
    }

    // A drone hovering over the field, rotors turning.
    GameObject* drone = GameObject::Create("Drone", targets);
    drone->transform().localPosition = {2.5f, 3.8f, 3};
    drone->transform().localRotation = Quaternion::Euler(0, 25, 0);
    drone->AddComponent<fps::Hover>();
    AddMesh(drone, Shapes::Share(Shapes::DroneBody(1.2f)), figures);
    // The 1.2 has to match in the body, the rotor and the rotor offsets, or the rotors would not
    // line up with the body.
    const auto rotor = Shapes::Share(Shapes::DroneRotor(1.2f));
    for (int i = 0; i < 4; ++i) {
        GameObject* r = Prop("Rotor", drone, rotor, figures, Shapes::DroneRotorOffset(i, 1.2f), 30.f * static_cast<float>(i));
        // Odd rotors turn one way and even ones the other. Their starting yaws of 0, 30, 60 and 90
        // degrees keep the blades from looking identical.
        r->AddComponent<fps::Rotor>()->speed = i % 2 ? 900.f : -900.f;
    }

    // A ground marker whose chevrons run towards the targets.
    auto markerMaterial = std::make_shared<Material>();
    // The marker needs a material of its own: ScrollingTexture is given this one to work on, and
    // sharing the figures' material would draw the whole scene with the marker's settings.
    markerMaterial->name = "marker";
    markerMaterial->shading = Material::Shading::Unlit;
    markerMaterial->transparent = true;
    markerMaterial->mainTexture = Icons::ChevronTexture({1, 0.82f, 0.2f}, {0, 0, 0, 0});
    // The quarter turn lays the 9-unit length along z, from -10 to -1. The far corner is about 18
    // from (0, 8), inside the flat radius of 22, so a lift of 0.05 is enough to keep the strip
    // clear of the ground and avoid flicker.
    GameObject* marker = Prop("Marker", world, Shapes::Share(Shapes::Plane({9, 1.3f}, Color::white(), {7, 1})), markerMaterial,
                              {0, 0.05f, -5.5f}, -90);
    marker->GetComponent<MeshRenderer>()->castShadows = false;
    marker->AddComponent<fps::ScrollingTexture>()->material = markerMaterial;
}

GameObject* BuildCamera(const std::shared_ptr<Material>& figures) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 2.1f, -15};
    cam->transform().localRotation = Quaternion::Euler(5, 0, 0);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->farClipPlane = 400;
    // The player's bow with a nocked arrow, held low and to the right.
    GameObject* bow = GameObject::Create("Bow", cam);
    // Local to the camera, so the bow keeps its place on screen when the camera moves or turns.
    bow->transform().localPosition = {0.3f, -0.24f, 0.85f};
    bow->transform().localRotation = Quaternion::Euler(0, -6, -16);
    bow->transform().localScale = Vector3::one() * 0.42f;
    // Shadows are off for the bow and the arrow, which would otherwise throw the shadow of a
    // floating weapon onto the ground.
    AddMesh(bow, Shapes::Share(Shapes::Bow()), figures, false);
    GameObject* arrow = GameObject::Create("Arrow", bow);
    // A child of the bow, so the bow's scale of 0.42 applies here too: -0.15 along z becomes about
    // -0.06 in camera space.
    arrow->transform().localPosition = {-0.02f, 0.02f, -0.15f};
    AddMesh(arrow, Shapes::Share(Shapes::Arrow(0.95f)), figures, false);
    return cam;
}

// ---- HUD ---------------------------------------------------------------------------------------

struct Ui {
    GameObject* canvas;

    // Both anchors share one point, so sizeDelta is the real size and position is the offset from
    // that point to the pivot. With y pointing up, anchor and pivot {1, 1} and position {-30, -30}
    // leave a margin of 30 at the top right.
    static RectTransform* Place(GameObject* g, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    static GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
        GameObject* g = GameObject::Create(name, parent);
        Place(g, anchor, pivot, position, size);
        return g;
    }
    // The pivot is fixed at the centre, so position names the middle of the picture, unlike Label
    // and Panel, where the caller chooses the pivot.
    static Image* Picture(const std::string& name, GameObject* parent, std::shared_ptr<const Sprite> sprite, Vector2 anchor,
                          Vector2 position, Vector2 size, Color color = Color::white()) {
        auto* image = Node(name, parent, anchor, {0.5f, 0.5f}, position, size)->AddComponent<Image>();
        image->sprite = std::move(sprite);
        image->color = color;
        return image;
    }
    static Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size, Vector2 anchor, Vector2 pivot,
                       Vector2 position, Vector2 box, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false,
                       Color color = Color::white()) {
        auto* t = Node(name, parent, anchor, pivot, position, box)->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = alignment;
        t->bold = bold;
        t->color = color;
        return t;
    }
    static Image* Panel(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
                        Color color = {0.05f, 0.07f, 0.12f, 0.62f}) {
        auto* image = Node(name, parent, anchor, pivot, position, size)->AddComponent<Image>();
        // The sprite is made in white for this exact size and coloured by the image's tint, so a
        // colour passed in appears unchanged and can be altered later without a new sprite.
        image->sprite = Icons::Panel(size, {.fill = Color::white(), .radius = 20, .shade = 0});
        image->color = color;
        return image;
    }
    static Button* MakeButton(const std::string& name, GameObject* parent, const std::string& text, Icon icon, Color color,
                              Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* g = Node(name, parent, anchor, {0.5f, 0.5f}, position, size);
        auto* face = g->AddComponent<Image>();
        // The face is light grey and the outline white, so one tint colours both and leaves the
        // outline brighter.
        face->sprite = Icons::Panel(size, {.fill = {0.86f, 0.86f, 0.86f}, .radius = size.y * 0.3f, .outline = Color::white(), .outlineWidth = 3});
        face->color = color;
        auto* button = g->AddComponent<Button>();
        button->targetGraphic = face;
        const bool labelled = !text.empty();
        // Proportions follow the height. At 300 by 88 the icon is about 55 wide and centred 48
        // from the left edge, and the label gets a box of 212 moved 26 to the right with a font
        // size of 31.
        const float iconSize = size.y * 0.62f;
        Picture("Icon", g, Icons::Get(icon, 96), {labelled ? 0 : 0.5f, 0.5f},
                {labelled ? size.y * 0.55f : 0, 0}, {iconSize, iconSize});
        // Empty text means an icon-only button: no label object is made and the icon sits in the
        // middle.
        if (labelled)
            Label("Label", g, text, static_cast<int>(size.y * 0.36f), {0.5f, 0.5f}, {0.5f, 0.5f}, {size.y * 0.3f, 0},
                  {size.x - size.y, size.y}, TextAnchor::MiddleCenter, true);
        return button;
    }
};

// The switch must not be null. It is used for the button's callback and receives its label here,
// so it has to exist before the HUD is built.
void BuildHud(GameObject* canvasObject, fps::DayNightSwitch* weather) {
    const Vector2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1}, bottomLeft{0, 0}, bottomRight{1, 0}, bottom{0.5f, 0}, centre{0.5f, 0.5f};

    // Title, with a two-line note.
    GameObject* title = Ui::Panel("Title", canvasObject, topLeft, {0, 1}, {30, -30}, {600, 150})->gameObject();
    Ui::Label("Heading", title, "QUIVER SHOWCASE", 40, topLeft, {0, 1}, {28, -18}, {560, 50}, TextAnchor::UpperLeft, true);
    Ui::Label("Note", title, "Renderer test scene\nSpace or the sun button: day / night", 24, topLeft, {0, 1}, {28, -74}, {560, 64},
              TextAnchor::UpperLeft, false, {0.85f, 0.9f, 1, 1});

    // Currencies and power.
    GameObject* wallet = Ui::Panel("Wallet", canvasObject, topRight, {1, 1}, {-30, -30}, {760, 96})->gameObject();
    const struct {
        Icon icon;
        const char* text;
    } counters[] = {{Icon::Cash, "5000"}, {Icon::Coin, "1250"}, {Icon::Gold, "40"}, {Icon::Power, "6 / 8"}};
    // Left edge of the current counter. The icon covers x to x + 68 and the text x + 74 to x +
    // 184, where the next one starts. Four counters end at 24 + 4 * 184 = 760, the panel's full
    // width, so a fifth needs a wider panel.
    float x = 24;
    for (const auto& c : counters) {
        Ui::Picture(std::string(Icons::Name(c.icon)), wallet, Icons::Get(c.icon, 128), {0, 0.5f}, {x + 34, 0}, {68, 68});
        Ui::Label(std::string(Icons::Name(c.icon)) + " amount", wallet, c.text, 30, {0, 0.5f}, {0, 0.5f}, {x + 74, 0}, {110, 60},
                  TextAnchor::MiddleLeft, true);
        x += 184;
    }

    // Stars earned and a lock.
    GameObject* stars = Ui::Node("Stars", canvasObject, top, {0.5f, 1}, {0, -36}, {420, 100});
    // The four pictures stand 100 apart, from -150 to 150, which centres the row on the node.
    Ui::Picture("Star 1", stars, Icons::Get(Icon::Star, 128), {0.5f, 0.5f}, {-150, 0}, {92, 92});
    Ui::Picture("Star 2", stars, Icons::Get(Icon::Star, 128), {0.5f, 0.5f}, {-50, 8}, {104, 104});
    Ui::Picture("Star 3", stars, Icons::Get(Icon::StarEmpty, 128), {0.5f, 0.5f}, {50, 0}, {92, 92});
    Ui::Picture("Lock", stars, Icons::Get(Icon::Lock, 128), {0.5f, 0.5f}, {150, 0}, {80, 80});

    // Crosshair.
    Ui::Picture("Crosshair", canvasObject, Icons::Ring(64, 0.22f), centre, {0, 0}, {34, 34}, {1, 1, 1, 0.85f});

    // Bars: health (horizontal), breath (vertical), draw (radial).
    GameObject* status = Ui::Panel("Status", canvasObject, bottomLeft, {0, 0}, {30, 30}, {640, 250})->gameObject();
    Ui::Picture("Arrow Icon", status, Icons::Get(Icon::Arrow, 96), topLeft, {58, -46}, {60, 60});
    Ui::Label("Arrows", status, "ARROWS  7 / 10", 30, topLeft, {0, 1}, {100, -20}, {300, 50}, TextAnchor::MiddleLeft, true);
    Ui::Label("Health Label", status, "HEALTH", 22, topLeft, {0, 1}, {30, -92}, {200, 30}, TextAnchor::MiddleLeft, false, {0.85f, 0.9f, 1, 1});
    Ui::Panel("Health Back", status, topLeft, {0, 1}, {30, -126}, {400, 40}, {0, 0, 0, 0.55f});
    // Inset by 4 on each side of the 400 by 40 back, which shows as a border.
    Image* health = Ui::Panel("Health Fill", status, topLeft, {0, 1}, {34, -130}, {392, 32}, {0.32f, 0.86f, 0.36f, 1});
    health->type = Image::Type::Filled;
    health->fillMethod = Image::FillMethod::Horizontal;
    // Filled images keep their rectangle and draw a part of it: 0.72 of 392 is about 282 units.
    // The "72 / 100" text is separate and has to be changed along with it.
    health->fillAmount = 0.72f;
    Ui::Label("Health Value", status, "72 / 100", 22, topLeft, {0, 1}, {30, -126}, {400, 40}, TextAnchor::MiddleCenter, true);
    Ui::Label("Breath Label", status, "BREATH", 22, topLeft, {0, 1}, {30, -178}, {200, 30}, TextAnchor::MiddleLeft, false, {0.85f, 0.9f, 1, 1});
    Image* breath = Ui::Panel("Breath Fill", status, topLeft, {0, 1}, {140, -178}, {290, 28}, {0.35f, 0.7f, 1, 1});
    breath->type = Image::Type::Filled;
    breath->fillMethod = Image::FillMethod::Horizontal;
    breath->fillOrigin = 1;
    breath->fillAmount = 0.45f;
    Image* charge = Ui::Panel("Charge", status, topLeft, {0, 1}, {446, -92}, {26, 116}, {1, 0.6f, 0.2f, 1});
    charge->type = Image::Type::Filled;
    // Fills along the height of this narrow strip: 0.6 of 116 shows about 70 units.
    charge->fillMethod = Image::FillMethod::Vertical;
    charge->fillAmount = 0.6f;
    Ui::Picture("Draw Back", status, Icons::Ring(160, 0.3f), {1, 0.5f}, {-86, 6}, {130, 130}, {0, 0, 0, 0.5f});
    // Same ring, place and size as the dark one created just before, so the unfilled 35% shows
    // that ring as a track. The order matters, as later siblings draw on top.
    Image* draw = Ui::Picture("Draw Meter", status, Icons::Ring(160, 0.3f), {1, 0.5f}, {-86, 6}, {130, 130}, {1, 0.85f, 0.25f, 1});
    draw->type = Image::Type::Filled;
    draw->fillMethod = Image::FillMethod::Radial360;
    draw->fillOrigin = 2;
    draw->fillAmount = 0.65f;
    Ui::Label("Draw Value", status, "65%", 30, {1, 0.5f}, {0.5f, 0.5f}, {-86, 6}, {120, 50}, TextAnchor::MiddleCenter, true);
    Ui::Label("Draw Label", status, "DRAW", 20, {1, 0}, {0.5f, 0}, {-86, 12}, {120, 30}, TextAnchor::MiddleCenter, false, {0.85f, 0.9f, 1, 1});

    // Buttons: normal, held down, disabled, icon-only, and the day / night switch.
    GameObject* actions = Ui::Node("Actions", canvasObject, bottomRight, {1, 0}, {-30, 30}, {820, 230});
    // Positions are centres measured from the top left of the 820-wide node. Play covers 10 to 310
    // and Held 330 to 630, which leaves a gap of 20.
    Ui::MakeButton("Play", actions, "PLAY", Icon::Play, {0.3f, 0.75f, 0.35f}, {0, 1}, {160, -50}, {300, 88});
    Button* held = Ui::MakeButton("Held", actions, "HELD", Icon::Check, {0.95f, 0.6f, 0.15f}, {0, 1}, {480, -50}, {300, 88});
    // Set directly, without a pointer press, so the held-down look can be seen in a still scene.
    held->pressed = true;
    Button* locked = Ui::MakeButton("Locked", actions, "LOCKED", Icon::Lock, {0.35f, 0.55f, 0.95f}, {0, 1}, {160, -160}, {300, 88});
    locked->interactable = false;
    Ui::MakeButton("Pause", actions, "", Icon::Pause, {0.25f, 0.5f, 0.9f}, {0, 1}, {380, -160}, {88, 88});
    Ui::MakeButton("Home", actions, "", Icon::Home, {0.25f, 0.5f, 0.9f}, {0, 1}, {490, -160}, {88, 88});
    Ui::MakeButton("Restart", actions, "", Icon::Restart, {0.25f, 0.5f, 0.9f}, {0, 1}, {600, -160}, {88, 88});
    Button* sky = Ui::MakeButton("Day Night", actions, "", Icon::Settings, {0.55f, 0.35f, 0.85f}, {0, 1}, {730, -50}, {110, 88});
    // The lambda keeps a raw pointer; the switch sits on the canvas object this button belongs to,
    // so the two normally go away together.
    sky->onClick.AddListener([weather] { weather->Toggle(); });
    weather->label = Ui::Label("Sky", actions, "", 24, {0, 1}, {0.5f, 0.5f}, {730, -126}, {140, 40}, TextAnchor::MiddleCenter, true);

    // A slider with its fill and handle.
    GameObject* volume = Ui::Panel("Volume", canvasObject, bottom, {0.5f, 0}, {-80, 30}, {360, 110})->gameObject();
    Ui::Label("Volume Label", volume, "VOLUME", 22, topLeft, {0, 1}, {24, -12}, {200, 30}, TextAnchor::MiddleLeft, false, {0.85f, 0.9f, 1, 1});
    GameObject* sliderObject = Ui::Node("Slider", volume, {0.5f, 0}, {0.5f, 0}, {0, 20}, {310, 40});
    Ui::Panel("Background", sliderObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {310, 14}, {0, 0, 0, 0.6f});
    // This area and the handle's area below are both 290 wide, 10 in from each end of the 310
    // track. Keep them equal, or the end of the fill and the middle of the knob drift apart; at
    // 0.6 both lie 174 from the left.
    GameObject* fillArea = Ui::Node("Fill Area", sliderObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {290, 14});
    GameObject* fill = GameObject::Create("Fill", fillArea);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->Stretch();
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->sprite = Icons::Panel({200, 14}, {.radius = 7, .shade = 0});
    fillImage->color = {0.35f, 0.8f, 1, 1};
    GameObject* slideArea = Ui::Node("Handle Slide Area", sliderObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {290, 40});
    GameObject* handle = GameObject::Create("Handle", slideArea);
    auto* handleRect = handle->AddComponent<RectTransform>();
    // Anchored to the full height of its area, so a height of 0 means no extra: the knob is 40
    // wide and 40 high, which keeps the disc round. The slider moves it by changing the horizontal
    // anchors.
    handleRect->anchorMin = {0, 0};
    handleRect->anchorMax = {0, 1};
    handleRect->sizeDelta = {40, 0};
    auto* knob = handle->AddComponent<Image>();
    knob->sprite = Icons::Disc(64);
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->fillRect = fillRect;
    slider->handleRect = handleRect;
    slider->targetGraphic = knob;
    // Comes after the rectangles are assigned so that the slider has parts to position, and sets
    // the starting value without raising a change event.
    slider->SetValueWithoutNotify(0.6f);
}

}  // namespace

// The lights and the switch are created before BuildHud, which needs the switch. The night option
// is handed to the switch and does not change what is built.
void BuildShowcaseScene(const ShowcaseOptions& options) {
    // One lit white material for every vertex-coloured figure: they all share the same shader state.
    auto figures = std::make_shared<Material>();
    figures->name = "figures";

    GameObject* world = GameObject::Create("World");
    BuildWorld(world, figures);
    BuildTargets(world, figures);
    BuildCamera(figures);

    GameObject* sun = GameObject::Create("Sun");
    // Pitched 36 degrees down, so on level ground a shadow is about 1.4 times as long as its
    // object is tall. Yaw 58 sends it to the right and away from the camera.
    sun->transform().localRotation = Quaternion::Euler(36, 58, 0);
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->color = {1, 0.95f, 0.86f};
    sunLight->intensity = 1.15f;
    sunLight->shadows = LightShadows::Soft;
    sunLight->shadowStrength = 0.8f;
    GameObject* moon = GameObject::Create("Moon");
    // The moon hangs low ahead, so the night sky shows it and shadows fall towards the player.
    moon->transform().localRotation = Quaternion::Euler(15, 200, 0);
    // At a pitch of 15 degrees shadows stretch to about 3.7 times an object's height. Like the
    // sun, this light is left active here, and choosing between them is up to the DayNightSwitch.
    auto* moonLight = moon->AddComponent<Light>();
    moonLight->color = {0.62f, 0.7f, 1};
    moonLight->intensity = 0.55f;
    moonLight->shadows = LightShadows::Hard;
    moonLight->shadowStrength = 0.6f;

    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    auto* weather = hud->AddComponent<fps::DayNightSwitch>();
    weather->sun = sun;
    weather->moon = moon;
    weather->night = options.night;
    BuildHud(hud, weather);
}

}  // namespace quiver
