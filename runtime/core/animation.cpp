/*
 * Plays clips on a game object in two ways: Animation runs one clip at a time from a list and
 * fires its timed events, while Animator holds named states and moves between them on triggers.
 * Both keep a time that Advance moves by dt times speed, and both pose the object by calling the
 * clip's sample function. Animation drops a non-looping clip once it has ended; Animator stays in
 * its state and holds the last pose.
 */
#include <algorithm>

#include "platform/engine/animation.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) clips_.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    for (auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    // An empty name means the first clip added. With no match the method returns false and
    // whatever was playing goes on.
    auto clip = name.empty() ? (clips_.empty() ? nullptr : clips_.front()) : GetClip(name);
    if (!clip) return false;
    current_ = clip;
    time_ = 0;
    // Posing at 0 right away avoids showing the old pose until the next Advance. Events at time 0
    // are not fired here; the first Advance does that.
    if (current_->sample) current_->sample(*gameObject(), 0);
    return true;
}

void Animation::Stop() { current_.reset(); }

void Animation::OnEnable() {
    // A clip that is still current when the object is enabled again carries on from its time
    // instead of restarting.
    if (playAutomatically && !current_) Play();
}

namespace {
// Fires the events in (from, to]; a clip's event at 0 fires when play starts from 0.
void FireEvents(const AnimationClip& c, float from, float to) {
    // The open lower end keeps an event from firing twice: going from 0.2 to 0.5, an event at 0.2
    // belongs to the previous frame and one at 0.5 fires now.
    for (auto& e : c.events)
        if ((e.time > from || (from == 0 && e.time == 0)) && e.time <= to && e.fire) e.fire();
}
}  // namespace

void Animation::Advance(float dt) {
    if (!current_) return;
    auto clip = current_;  // events may switch or stop the clip
    const float from = time_;
    time_ += dt * speed;
    if (time_ >= clip->length) {
        FireEvents(*clip, from, clip->length);
        // The length check keeps the subtraction below from running forever on an empty clip. A
        // clip of length 1 at time 2.3 continues at 0.3.
        if (clip->loop && clip->length > 0) {
            while (time_ >= clip->length) time_ -= clip->length;
            if (clip->sample) clip->sample(*gameObject(), time_);
        } else {
            if (clip->sample) clip->sample(*gameObject(), clip->length);
            // An event fired above may have started another clip, which must not be cleared here.
            if (current_ == clip) current_.reset();
        }
        return;
    }
    FireEvents(*clip, from, time_);
    if (clip->sample) clip->sample(*gameObject(), time_);
}

const Animator::State* Animator::find(std::string_view name) const {
    for (auto& [n, s] : states_)
        if (n == name) return &s;
    return nullptr;
}

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    states_.emplace_back(std::move(name), State{std::move(clip)});
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::SetTrigger(std::string_view trigger) {
    // A trigger set several times before it is taken counts once, so a single transition uses it
    // up.
    if (!hasPendingTrigger(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(triggers_, std::string(trigger)); }

bool Animator::hasPendingTrigger(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::Play(std::string_view state) {
    // An unknown state is ignored. Pending triggers survive a successful Play and may move the
    // animator on at the next Advance.
    if (!find(state)) return;
    state_ = std::string(state);
    time_ = 0;
}

float Animator::currentStateLength() const {
    const State* s = find(state_);
    return s && s->clip ? s->clip->length : 0.f;
}

float Animator::normalizedTime() const {
    const float len = currentStateLength();
    return len > 0 ? time_ / len : 0.f;
}

void Animator::Start() {
    // The first state added is the default, unless Play has already chosen one.
    if (state_.empty() && !states_.empty()) state_ = states_.front().first;
}

void Animator::Advance(float dt) {
    // A pending trigger takes the first transition that leaves the current state on it.
    for (auto& t : transitions_) {
        // An empty from matches any state. Transitions are tried in the order they were added, and
        // one whose target does not exist is passed over without using up its trigger.
        if ((!t.from.empty() && t.from != state_) || !hasPendingTrigger(t.trigger) || !find(t.to)) continue;
        ResetTrigger(t.trigger);
        state_ = t.to;
        time_ = 0;
        break;
    }
    const State* s = find(state_);
    if (!s || !s->clip) return;
    time_ += dt * speed;
    const float len = s->clip->length;
    // Only this copy is wrapped or clamped; time_ keeps growing. For a looping clip of length 2 at
    // time_ 5 the pose is taken at 1, while normalizedTime() gives 2.5.
    float t = time_;
    if (s->clip->loop && len > 0)
        while (t >= len) t -= len;
    else
        t = std::min(t, len);
    if (s->clip->sample) s->clip->sample(*gameObject(), t);
}

}  // namespace engine
