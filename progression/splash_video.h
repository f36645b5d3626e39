#pragma once
// The intro video of the start scene: "Quorel.mp4" full screen over black; a touch or a click
// cancels it. When it ends or is cancelled, `onFinished` runs once (the start scene moves on).
#include <functional>
#include <string>

#include "platform/engine.h"

namespace quiver {

class SplashVideo : public engine::Component {
public:
    static constexpr const char* VideoFileName = "Quorel.mp4";

    engine::VideoPlayer* videoPlayer = nullptr;  // set by the scene: full screen, over a black image
    std::string videoDirectory;                  // where VideoFileName is found
    std::function<void()> onFinished;

    bool finished() const { return finished_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Finish();
    bool finished_ = false;
};

}  // namespace quiver
