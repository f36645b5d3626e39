#pragma once
// Runs the routines of components: resumes each one whose wait is over, once per frame.
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwnedBy(Component* owner);
    void StopAll();
    // Resumes every routine (of those running when the phase began) whose wait has ended.
    void RunDue(double gameTime, double realTime, long long frame);
    size_t runningCount() const;

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        bool stopped = false;
        bool running = false;
    };
    void Resume(size_t index);
    void MarkStopped(Entry& e);
    void Sweep();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
