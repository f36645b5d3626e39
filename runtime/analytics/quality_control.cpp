// The device-side quality control: create takes stock of the device, start reports it once.
#include "platform/quality.h"

#include <string>

#include "platform/engine/app.h"

namespace quality {
namespace {
// One instance for the whole process, shared by all three methods: create fills it, start reads
// it, and nothing sets the flags back to false.
struct State {
    bool created = false, started = false;
    int memoryMB = 0, width = 0, height = 0;
} gState;
}  // namespace

void QualityControl::create() {
    gState.created = true;
    // This and the two screen reads go through engine facades that throw std::logic_error when no
    // engine runs, so create belongs after the engine's boot.
    gState.memoryMB = engine::SystemInfo::systemMemorySize();
    gState.width = engine::Screen::width();
    gState.height = engine::Screen::height();
}

void QualityControl::start() {
    // Without create the sizes would still be zero, so start logs a warning and leaves started()
    // false.
    if (!gState.created) {
        engine::Debug::LogWarning("QualityControl: start before create; nothing to start");
        return;
    }
    gState.started = true;
    engine::Debug::Log("QualityControl: device with " + std::to_string(gState.memoryMB) + " MB of memory, screen " +
                       std::to_string(gState.width) + "x" + std::to_string(gState.height));
}

bool QualityControl::started() { return gState.started; }

}  // namespace quality
