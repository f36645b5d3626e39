#pragma once
// Animation clips and their players. A clip samples its object at a time; events fire when play
// passes their time. Players advance in game time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::function<void(GameObject&, float t)> sample;  // may be empty
    struct Event {
        float time;
        std::function<void()> fire;
    };
    std::vector<Event> events;
};

// Plays one clip at a time, by name.
class Animation : public Component {
public:
    bool playAutomatically = true;
    float speed = 1;
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    bool Play(std::string_view name = {});  // empty: the first clip
    void Stop();
    bool isPlaying() const { return current_ != nullptr; }
    bool IsPlaying(std::string_view name) const { return current_ && current_->name == name; }
    float time() const { return time_; }

    void OnEnable() override;
    void Advance(float dt);  // called by the engine once per frame

private:
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> current_;
    float time_ = 0;
};

// A state machine of clips switched by triggers.
class Animator : public Component {
public:
    float speed = 1;
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    // On `trigger`, go from `from` (empty: any state) to `to`.
    void AddTransition(std::string from, std::string trigger, std::string to);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    void Play(std::string_view state);
    const std::string& currentState() const { return state_; }
    float currentStateLength() const;
    float normalizedTime() const;  // time in the state / its length
    bool hasPendingTrigger(std::string_view trigger) const;

    void Start() override;
    void Advance(float dt);

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
    };
    struct Transition {
        std::string from, trigger, to;
    };
    std::vector<std::pair<std::string, State>> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::string state_;
    float time_ = 0;
    const State* find(std::string_view name) const;
};

}  // namespace engine
