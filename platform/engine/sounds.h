#pragma once
// The game's sounds, synthesized by code (the repository holds no recorded audio). Each clip is
// generated on first use and shared afterwards. All are mono; the cues at 44.1 kHz, the music and
// ambience loops at 22.05 kHz. The loops end where they begin, so they repeat without a seam.
#include <memory>

#include "platform/engine/audio.h"

namespace engine {

class Sounds {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    // Interface and event cues.
    static Clip Click();            // button press
    static Clip Beep();             // countdown tick
    static Clip Typing();           // a run of key strokes under type-writer text
    static Clip Whoosh();           // panels and cards sliding
    static Clip Coin();             // gold added
    static Clip Cash();             // cash added
    static Clip Power();            // power bars added
    static Clip Unlock();           // weapon or chapter unlocked
    static Clip Equip();            // bow equipped
    static Clip LevelComplete();
    static Clip LevelFail();
    static Clip DroneExplosion();
    static Clip EnemyDeath();

    // Loops.
    static Clip MenuMusic();
    static Clip LevelMusic();
    static Clip DayAmbience();
    static Clip NightAmbience();
};

}  // namespace engine
