/*
 * Drives coroutines: Start runs a new one to its first wait, RunDue resumes those whose wait is
 * over, and the stop calls only mark entries. A routine may start or stop others, or itself, while
 * it runs, so coroutine frames are destroyed in Sweep, once no resume is under way. An entry owns
 * its handle from Start until then.
 */
#include "runtime/core/routines.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/app.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    const RoutineId id = ++nextId_;
    entries_.push_back({h, owner, id});
    ++owner->routineCount_;
    Resume(entries_.size() - 1);  // runs to its first wait now
    // A routine that finished at once may lose its entry here, which is why the id was copied
    // beforehand.
    Sweep();
    return id;
}

void RoutineScheduler::MarkStopped(Entry& e) {
    // A routine can be stopped and then finish, so this keeps the owner's count from going down
    // twice.
    if (e.stopped) return;
    e.stopped = true;
    if (e.owner) --e.owner->routineCount_;
    // Once stopped, the entry no longer refers to the component, which may be gone before the
    // entry is swept.
    e.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) MarkStopped(e);
    Sweep();
}

void RoutineScheduler::StopOwnedBy(Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) MarkStopped(e);
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) MarkStopped(e);
    Sweep();
}

void RoutineScheduler::Resume(size_t index) {
    entries_[index].running = true;
    ++resumeDepth_;
    // The handle is copied because a routine started during the resume can reallocate entries_.
    // The index stays right, as nothing is swept while resumeDepth_ is above 0.
    Routine::Handle h = entries_[index].handle;
    h.resume();
    --resumeDepth_;
    Entry& e = entries_[index];  // the vector may have grown meanwhile
    e.running = false;
    if (h.done()) {
        if (auto err = h.promise().error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            Debug::LogError("a routine of \"" + (e.owner ? e.owner->gameObject()->name : std::string("?")) +
                            "\" ended with an error: " + what);
        }
        MarkStopped(e);
    }
}

void RoutineScheduler::RunDue(double gameTime, double realTime, long long frame) {
    // Routines started during the phase lie beyond n; they have already run to their first wait.
    const size_t n = entries_.size();
    ++resumeDepth_;  // no sweeping while the phase walks the entries
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || e.running) continue;
        // The wait lives in the coroutine frame, so w survives growth of the vector. The reference
        // e does not, hence the fresh lookup after the condition has run.
        RoutineWait& w = e.handle.promise().wait;
        // A wait set on frame 10 is first looked at on frame 11, even if its time is already over.
        if (frame <= w.setOnFrame) continue;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::GameTime: due = gameTime >= w.until; break;
            case RoutineWait::Kind::RealTime: due = realTime >= w.until; break;
            case RoutineWait::Kind::Frame: due = true; break;
            case RoutineWait::Kind::Until: due = !w.condition || w.condition(); break;
            case RoutineWait::Kind::None: due = true; break;
        }
        // The condition may have stopped this routine.
        if (due && !entries_[i].stopped) Resume(i);
    }
    --resumeDepth_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A stop called from inside a routine leaves the sweeping to the outermost caller.
    if (resumeDepth_ > 0) return;
    for (auto& e : entries_)
        if (e.stopped && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace engine
