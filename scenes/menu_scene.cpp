/*
 * Assembles the menu scene from code: content is loaded and checked first, then come the render
 * settings, the controller components, and the canvas with its panels. One Build record carries
 * the content, the controllers and the canvas to the part builders, which store pointers to their
 * widgets in the controllers' fields. The economy's lists have to be filled before those builders
 * run, because the armory makes one button per arrow and the showcase one model per bow and arrow.
 */
#include "scenes/menu_scene.h"

#include "platform/engine/icons.h"
#include "scenes/level_content.h"
#include "scenes/keepers.h"
#include "scenes/link_addresses.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/service_hub.h"
#include "scenes/ui_builder.h"

namespace quiver {

using namespace engine;

std::string GameContentDirectory() { return Application::contentDirectory(); }

void BuildMenuScene() { BuildMenuScene(GameContentDirectory()); }

void BuildMenuScene(const std::string& contentDirectory) {
    EnsureTimekeeperAndSound();
    menu_scene::Build b;
    auto loaded = LoadMenuContent(contentDirectory);
    if (loaded) {
        // A card without its level would be a blank card: the cards must match the level files.
        const content::LevelSet levels = content::LoadLevelDirectory(std::filesystem::path(contentDirectory) / "levels");
        const LevelCardList* cards[2] = {&loaded.value->levelCards1, &loaded.value->levelCards2};
        for (int mode = 0; mode < 2 && loaded; ++mode) {
            const std::string file = contentDirectory + "/level_cards_mode" + std::to_string(mode) + ".json";
            // A mismatch in either mode replaces the whole result with an error, so all the
            // content is dropped and not just that mode's cards. The pointers in `cards` lead into
            // the dropped content, which is why the loop condition tests `loaded` again before the
            // next mode reads its size.
            if (std::string e = content::MatchCardsToLevels(levels, mode, cards[mode]->size(), file); !e.empty()) loaded = {std::nullopt, e};
        }
    }
    // On failure b.content keeps its default state and the build carries on, so the controllers
    // and canvas exist either way.
    if (loaded)
        b.content = std::move(*loaded.value);
    else
        Debug::LogError("the menu is built without its level, armory and bonus content: " + loaded.error);

    RenderSettings::skybox = Skybox::Day;
    RenderSettings::ambientLight = {0.46f, 0.50f, 0.56f};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogColor = {0.62f, 0.70f, 0.74f};
    RenderSettings::fogDensity = 0.012f;

    // The controllers, in the order they must start: the economy before the menu, which copies the
    // economy's cards into the store; the daily bonus last.
    GameObject* controller = GameObject::Create("MenuController");
    b.econ = controller->AddComponent<EconomyManager>();
    b.menu = controller->AddComponent<Menu>();
    b.bonus = controller->AddComponent<DailyBonus>();
    b.econ->levelCards1 = b.content.levelCards1;
    b.econ->levelCards2 = b.content.levelCards2;
    b.econ->chaptersList1 = b.content.chaptersList1;
    b.econ->chaptersList2 = b.content.chaptersList2;
    // The working lists take the current mode's entries at every refresh.
    b.econ->levelCards = b.content.levelCards1;
    b.econ->chaptersList = b.content.chaptersList1;
    b.econ->bowEconomy = b.content.bowEconomy;
    b.econ->arrowEconomy = b.content.arrowEconomy;

    Menu& m = *b.menu;
    m.Environment = menu_scene::ForestEnvironment();
    m.needRequiredCashString = "YOU NEED ATLEAST 2000 CASH";  // the duel's entry fee
    const LinkAddresses links = ReadLinkAddresses();
    m.storePageUrl = links.storePage;
    m.developerPageUrl = links.developerPage;
    m.privacyPolicyUrl = links.privacyPolicy;

    b.canvas = ui::MakeCanvas("MenuCanvas");
    m.thisCanvas = b.canvas;
    menu_scene::BuildHeader(b);
    menu_scene::BuildMainMenu(b);
    menu_scene::BuildSettings(b);
    menu_scene::BuildLevelSelection(b);
    // The armory has to come before the weapon showcase: it sets m.Upgrades, the panel the
    // showcase follows. In the other order the showcase would find no panel to link to and would
    // stay hidden.
    menu_scene::BuildArmory(b);
    menu_scene::BuildDialogs(b);
    menu_scene::BuildEffects(b);
    menu_scene::BuildWeaponShowcase(b);
    BuildConsentDialog(controller, contentDirectory);
}

}  // namespace quiver
