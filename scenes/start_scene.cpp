#include "scenes/start_scene.h"

#include <memory>

#include "platform/engine.h"
#include "progression/splash_video.h"
#include "scenes/keepers.h"
#include "scenes/menu_scene.h"
#include "scenes/service_hub.h"
#include "scenes/ui_builder.h"

namespace quiver {

using namespace engine;

void BuildStartScene() {
    EnsureTimekeeperAndSound();
    GameObject* camera = GameObject::Create("Camera");
    camera->tag = "MainCamera";
    auto* c = camera->AddComponent<Camera>();
    c->clearFlags = Camera::Clear::SolidColor;
    c->backgroundColor = Color::black();

    // The service hub leaves this scene for the menu (when an app-open ad is ready, none can be
    // had, open ads are off, or after 7 seconds); the intro plays meanwhile over black.
    BuildServiceHub(kStartSceneName, kMenuSceneName, Application::contentDirectory());
    GameObject* canvas = ui::MakeCanvas("SplashCanvas");
    ui::MakePanel(canvas, "Black", ui::Place::Fill(), {Color::black(), 0});
    // Black until the player hands the image its first frame.
    auto black = std::make_shared<Texture2D>();
    black->name = "black";
    black->width = black->height = 1;
    black->pixels = {0, 0, 0, 255};
    auto blank = std::make_shared<Sprite>();
    blank->name = "black";
    blank->texture = black;
    Image* frame = ui::MakeImage(canvas, "Video", blank, ui::Place::Fill());
    auto* player = frame->gameObject()->AddComponent<VideoPlayer>();
    player->targetImage = frame;
    auto* splash = canvas->AddComponent<SplashVideo>();
    splash->videoPlayer = player;
    splash->videoDirectory = Application::generatedContentDirectory();
}

}  // namespace quiver
