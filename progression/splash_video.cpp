/*
 * Plays the intro clip once from its start and ends it through Finish, whichever comes first: the
 * clip's end, a new touch or click, or a missing player, which finishes at once.
 */
#include "progression/splash_video.h"

namespace quiver {

using namespace engine;

void SplashVideo::Awake() {
    // The player waits for the file name, which Start gives it.
    if (videoPlayer) videoPlayer->playOnAwake = false;
}

void SplashVideo::Start() {
    if (!videoPlayer) {
        Finish();
        return;
    }
    videoPlayer->url = videoDirectory.empty() ? VideoFileName : videoDirectory + "/" + VideoFileName;
    videoPlayer->isLooping = false;
    videoPlayer->loopPointReached.AddListener([this](VideoPlayer&) { Finish(); });
    videoPlayer->Play();
}

void SplashVideo::Update() {
    if (finished_) return;
    const bool touched = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
    if (touched || Input::GetMouseButtonDown(0)) {
        if (videoPlayer) videoPlayer->Stop();
        Finish();
    }
}

void SplashVideo::Finish() {
    // Stopping and ending can both lead here. The flag is set before the callback, so a nested
    // call returns.
    if (finished_) return;
    finished_ = true;
    if (onFinished) onFinished();
}

}  // namespace quiver
