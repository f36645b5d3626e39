#pragma once
// Quality on the device: the render quality presets, and the device-side QualityControl.
//
// Render quality: the presets the player chooses from and what each one sets.
//
// The choice comes from the command line (--quality, for that run only), else the player's settings
// (member "quality": "low", "medium", "high", "ultra" or "auto"), else Auto. Auto starts on High,
// picks a level from the frame times of the first seconds, steps down while frames run long and back
// up while they have plenty of room; it never climbs to Ultra. The renderer follows `Quality::current()` every frame; scene builders read
// it when they build (scenery density, dust), so a change there shows from the next scene load.
//
// The level's own low-memory rule (no shadows and no dust on a small device) still holds on top: a
// preset can only take away, never put back what that rule turned off.
#include <optional>
#include <string_view>

namespace engine {

enum class QualityPreset { Low, Medium, High, Ultra, Auto };

enum class AntiAliasing {
    None,
    EdgeFilter,   // a post-process pass over the finished 3D frame: a fraction of the cost of MSAA
    Multisample,  // 4x MSAA, then the edge filter's pass as the resolve's copy to the screen
};

// What a fixed preset sets (Auto moves between the rows of Low, Medium and High).
struct QualitySettings {
    float renderScale = 1;          // the 3D frame is drawn at this fraction of the window (0.25..1),
                                    // scaled up with a sharpening filter; the UI is always full size
    AntiAliasing antiAliasing = AntiAliasing::EdgeFilter;
    bool shadows = true;            // the sun casts shadows at all
    int shadowMapSize = 2048;       // texels per side
    float shadowDistance = 70;      // metres from the camera that receive shadows
    bool softShadows = true;        // filtered shadow edges (else the hard single tap)
    float sceneryDensity = 1;       // fraction of the decorative scenery (bushes, far trees) built (0..1)
    float drawDistance = 1000;      // metres: meshes smaller than a house are not drawn beyond this
    bool dust = true;               // floating dust motes
    float particles = 1;            // fraction of impact particles (0..1)
};

class Quality {
public:
    // The table: what each fixed preset sets. Auto yields High's row, where it starts.
    static QualitySettings For(QualityPreset preset);
    // The preset in force: the command line's, else the player's setting, else Auto.
    static QualityPreset preset();
    // What is in force now: the preset's row, or for Auto the row it has stepped to.
    static const QualitySettings& current();
    // The settings screen's choice: kept in the player's settings and in force at once.
    static void SetPreset(QualityPreset preset);

    static std::string_view Name(QualityPreset preset);                  // "low" ... "auto"
    static std::optional<QualityPreset> Parse(std::string_view name);  // any letter case
};

}  // namespace engine

// QualityControl: the device-side component the ad start-up switches on when the remote setting
// asks for it. The game calls only its two operations, in this order, without arguments.
namespace quality {

class QualityControl {
public:
    static void create();
    static void start();
    static bool started();
};

}  // namespace quality
