#pragma once
// The sky behind everything opaque: a dome around the camera whose colour is worked out at its
// vertices (the gradient, the glow round the sun, the horizon's fog), the sun or moon as a small
// quad with its sharp edge per pixel, and at night the stars as points. A per-pixel sky over the
// whole window would cost a full-screen shader; this costs what its few pixels of disc and stars do.
#include <epoxy/gl.h>

#include <string>

#include "platform/engine/math.h"
#include "runtime/sdl/gl_program.h"
#include "runtime/sdl/shaders.h"

namespace engine::gl {

struct SkyLook {
    bool night = false;
    Vector3 towardsSun;   // the sun (day) or the moon (night)
    Color fogColor;
    float horizonFog = 0; // how much the horizon takes the fog colour
    float haze = 0;       // how much the whole sky does (overcast)
};

class SkyDome {
public:
    SkyDome() = default;
    ~SkyDome();
    SkyDome(const SkyDome&) = delete;
    SkyDome& operator=(const SkyDome&) = delete;

    bool Init(std::string& error);
    // Draws into the bound framebuffer, depth-tested against what is there and writing no depth.
    // `radius` (inside the camera's far plane) is where the dome is drawn. Returns the draw calls.
    int Draw(const float* viewProjection, Vector3 eye, float radius, const SkyLook& look);

private:
    // A program built when first drawn: a day sky never needs the night's (nor the stars'), and
    // each program the driver has compiled holds its memory.
    struct Pass {
        Pass(const char* n, const char* v, const char* f, int isNight) : name(n), vertex(v), fragment(f), night(isNight) {}
        const char *name, *vertex, *fragment;
        int night;
        Program program;
        GLint viewProjection = -1, cameraPosition = -1, radius = -1, sunDirection = -1, fogColor = -1, haze = -1;
        bool tried = false, built = false;
        bool Build(std::string& error);
        // Built (tried once; a failure is logged).
        bool Ready();
    };
    // False when the pass cannot be drawn.
    static bool Use(Pass& p, const float* viewProjection, Vector3 eye, float radius, const SkyLook& look);

    Pass dome_[2]{{"sky", shaders::kSkyVertex, shaders::kSkyFragment, 0}, {"sky", shaders::kSkyVertex, shaders::kSkyFragment, 1}};
    Pass disc_[2]{{"sky disc", shaders::kSkyDiscVertex, shaders::kSkyDiscFragment, 0},
                  {"sky disc", shaders::kSkyDiscVertex, shaders::kSkyDiscFragment, 1}};  // [day, night]
    Pass stars_{"stars", shaders::kStarsVertex, shaders::kStarsFragment, 1};
    GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, emptyVao_ = 0, starVao_ = 0, starVbo_ = 0;
    GLsizei domeIndices_ = 0, starCount_ = 0;
};

}  // namespace engine::gl
