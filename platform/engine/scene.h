#pragma once
// Scenes by build index and name. A load takes effect at the end of the frame in which it is asked
// for: every object not kept across loads is destroyed and the new scene is built.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return buildIndex >= 0; }
};

// A load in progress, from LoadSceneAsync.
class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0;
};

class SceneManager {
public:
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Without blocking: the scene is built at the end of the next frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
};

}  // namespace engine
