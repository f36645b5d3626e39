// The menu's short effects: the feedback message on the menu canvas and on the second canvas, and
// the pop-ups shown when cash, gold or power is added. Each is an object with an animation player
// whose clip length is how long the effect stays up.
#include <algorithm>

#include "platform/engine/icons.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/ui_builder.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {

// 0 -> 1 over the first 15 %, 1 -> 0 over the last 25 %.
float Envelope(float t, float length) {
    // A length of zero would be a division by zero below; such an effect counts as fully visible.
    if (length <= 0) return 1;
    const float u = t / length;
    // The lower of the two ramps wins and is cut to 0..1. With a length of 2, t = 0.15 gives u =
    // 0.075 and a value of 0.5; t = 1 gives 2, cut to 1; t = 1.75 gives 0.5 again on the way out.
    return std::clamp(std::min(u / 0.15f, (1 - u) / 0.25f), 0.f, 1.f);
}

void SetAlpha(GameObject& g, float a) {
    // The alpha is replaced and not multiplied, so during a clip the feedback plate's own 0.85
    // gives way to the clip's value. Passing true takes in inactive children as well.
    for (Graphic* graphic : g.GetComponentsInChildren<Graphic>(true)) graphic->color.a = a;
}

Animation* Player(GameObject* g, const std::shared_ptr<const AnimationClip>& clip) {
    auto* player = g->AddComponent<Animation>();
    player->AddClip(clip);
    return player;
}

GameObject* Popup(GameObject* parent, const char* name, Vector2 at, Icon icon, Text** amount) {
    GameObject* g = ui::MakeRect(parent, name, ui::Place::At({0, 1}, at, {240, 90}));
    ui::MakeImage(g, "Icon", Icons::Get(icon, 72), ui::Place::Left({0, 0}, {72, 72}));
    Text* text = ui::MakeLabel(g, "Amount", "", ui::Place::Left({84, 0}, {160, 72}), {.fontSize = 48, .alignment = TextAnchor::MiddleLeft, .bold = true});
    // `amount` is null for a popup whose text never changes after the build, as with power.
    if (amount) *amount = text;
    g->SetActive(false);
    return g;
}

GameObject* Feedback(GameObject* canvas, Text** text) {
    GameObject* g = ui::MakeRect(canvas, "Feedback", ui::Place::Bottom({0, 200}, {1200, 110}));
    auto* plate = g->AddComponent<Image>();
    plate->sprite = Icons::Panel({1200, 110}, {.fill = Color::white(), .radius = 55});
    plate->color = {0.05f, 0.06f, 0.08f, 0.85f};
    // The plate and its label ignore the pointer, so a message on screen does not swallow clicks
    // meant for the buttons under it.
    plate->raycastTarget = false;
    auto* label = g->AddComponent<Text>();
    label->fontSize = 44;
    label->bold = true;
    label->raycastTarget = false;
    *text = label;
    g->SetActive(false);
    return g;
}

}  // namespace

// The length is copied into the sampler, which runs long after this call has returned. It must be
// above zero, because the sampler divides by it outside the guarded Envelope.
std::shared_ptr<AnimationClip> PopClip(std::string name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    // Pops to full size, drifts up and fades.
    clip->sample = [length](GameObject& g, float t) {
        // Growth ends after a fifth of the clip: at 1.2 seconds the scale goes from 0.6 to 1
        // within the first 0.24 and then holds.
        const float grow = std::min(1.f, t / (0.2f * length));
        g.transform().localScale = Vector3::one() * (0.6f + 0.4f * grow);
        g.transform().localPosition = {0, 60 * t / length, 0};
        SetAlpha(g, Envelope(t, length));
    };
    return clip;
}

std::shared_ptr<AnimationClip> FadeClip(std::string name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    // Maps the envelope to 0.05..1, so the message stays faintly visible at both ends of the clip
    // and does not vanish completely.
    clip->sample = [length](GameObject& g, float t) { SetAlpha(g, Envelope(t, length) * 0.95f + 0.05f); };
    return clip;
}

// Pairs each effect's object with its clip and stores both in Menu. The objects start inactive, so
// an effect has to be activated as well as played.
void BuildEffects(Build& b) {
    Menu& m = *b.menu;
    EconomyUI& ui = b.ui();

    GameObject* feedback = Feedback(b.canvas, &ui.feedbackActionText);
    m.feedbackAnimation = FadeClip("Feedback", 2.0f);
    m.FeedbackAnimationComponent = Player(feedback, m.feedbackAnimation);

    // Popups hang from the canvas's top left corner, where y is negative downwards; this puts them
    // 10 below the header.
    GameObject* cash = Popup(b.canvas, "CashEffect", {150, -(kHeaderTop + kHeaderHeight + 10)}, Icon::Cash, &ui.cashToAddText);
    m.cashAddAnimation = PopClip("CashAdd", 1.2f);
    m.cashAddAnimator = Player(cash, m.cashAddAnimation);
    GameObject* gold = Popup(b.canvas, "GoldEffect", {470, -(kHeaderTop + kHeaderHeight + 10)}, Icon::Gold, &ui.goldCoinsToAddText);
    m.coinAddAnimation = PopClip("CoinAdd", 1.2f);
    m.coinAddAnimator = Player(gold, m.coinAddAnimation);
    GameObject* power = Popup(b.canvas, "PowerEffect", {1500, -(kHeaderTop + kHeaderHeight + 10)}, Icon::Power, nullptr);
    // The popup for power has a fixed text, so it is written once here through the child named
    // "Amount".
    power->FindChild("Amount")->GetComponent<Text>()->text = "+1";
    m.powerAddAnimation = PopClip("PowerAdd", 1.0f);
    m.powerAnimator = Player(power, m.powerAddAnimation);

    // The second canvas shows only the chapter-unlock effect, with the menu canvas hidden.
    m.anotherCanvas = ui::MakeCanvas("ChapterUnlockCanvas", 5);
    ui::MakeImage(m.anotherCanvas, "Icon", Icons::Get(Icon::Unlock, 256), ui::Place::Center({0, 120}, {256, 256}));
    // This message has its own text field. A message has to be written to the field of the canvas
    // that is showing, or it will not be seen.
    GameObject* other = Feedback(m.anotherCanvas, &ui.feedbackActionTextOtherCanvas);
    m.feedbackAnimationOtherCanvas = FadeClip("ChapterFeedback", 2.0f);
    m.FeedbackAnimationComponentOtherCanvas = Player(other, m.feedbackAnimationOtherCanvas);
    m.anotherCanvas->SetActive(false);
}

}  // namespace quiver::menu_scene
