#include "runtime/sdl/shaders.h"

namespace engine::gl::shaders {

// ---- lit and unlit meshes ------------------------------------------------------------------------
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iUvTransform;
layout(location = 10) in vec4 iParams;  // lit, receives shadows, shine, unused

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightColor;       // colour times intensity; black without a light
uniform vec3 uAmbient;
uniform vec4 uShadow;  // unused, strength, unused, normal offset
uniform vec3 uCameraPosition;
uniform vec4 uFog;     // mode (0 off, 1 linear, 2 exp, 3 exp2), density, unused, unused

uniform vec4 uFogColor;

// FACETED 1: the face's light is taken from its last corner (the corners are shared with other
// faces); the rest is interpolated as usual.
#if FACETED != 0
#define FACE flat
#else
#define FACE
#endif

// TEXTURED 0: the colour each vertex ends with apart from fog and the part a shadow takes: the pixel
// adds the two and lays the fog over them. TEXTURED 1: the light and the colour, for the texel.
FACE out vec4 vAmbient;     // light that no shadow takes away (all of it for unlit surfaces); a: alpha
FACE out vec3 vDirect;      // the sun's light where nothing shadows it
// xyz: where the surface lies in the shadow map; w: how much of the surface's own colour survives
// the fog (1: all). One output, so the rasteriser sets up one thing less per triangle.
out vec4 vShadowCoordFog;
// Added to the shadow coordinate: along the face's normal, so lit faces do not shadow themselves.
FACE out vec3 vShadowOffset;
#if TEXTURED != 0
FACE out vec4 vColor;
out vec2 vUv;
#endif

// Lighting per vertex: faceted meshes light each face from one corner, exactly as per pixel, and the
// smooth ones are low-poly and diffuse only. Only the shadow is looked up per pixel.
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose of rotation times scale, without an inverse: divide by the squared scales.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = m * (aNormal / max(scale2, vec3(1e-8)));
    float n2 = dot(n, n);
    n = n2 > 1e-12 ? n * inversesqrt(n2) : vec3(0.0, 1.0, 0.0);
    vec3 direct = uLightColor * max(dot(n, -uLightDirection), 0.0);
    // A little sky light from above keeps the shaded sides from going flat.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    bool lit = iParams.x > 0.5;
    vec3 still = lit ? ambient + direct * (1.0 - iParams.y) : vec3(1.0);
    vec3 shadowed = lit ? direct * iParams.y : vec3(0.0);
    vec4 color = aColor * iTint;
    vec3 glint = vec3(0.0);
#if FACETED == 0
    // Water and ice (smooth sheets): the sky's tint at low angles and the sun's glint.
    if (lit && iParams.z > 0.0) {
        vec3 toEye = normalize(uCameraPosition - world.xyz);
        float facing = max(dot(n, toEye), 0.0);
        float grazing = (1.0 - facing) * (1.0 - facing) * (1.0 - facing);
        color.rgb = mix(color.rgb, min(uAmbient * 1.5, vec3(1.0)), grazing * iParams.z * 0.6);
        glint = uLightColor * pow(max(dot(n, normalize(toEye - uLightDirection)), 0.0), 60.0) * iParams.z;
    }
#endif
    // Fog changes slowly with distance: per vertex, one exponential whichever the mode.
    float k = uFog.y * length(world.xyz - uCameraPosition);
    vShadowCoordFog.w = uFog.x < 0.5 ? 1.0 : uFog.x < 1.5 ? clamp(1.0 - k, 0.0, 1.0) : exp2(-1.4426950 * (uFog.x < 2.5 ? k : k * k));
#if TEXTURED != 0
    vAmbient = vec4(still, 1.0);
    vDirect = shadowed;
    vColor = color;
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
#else
    vec3 albedo = color.rgb * color.a;  // premultiplied
    vAmbient = vec4(albedo * still + glint * color.a * (1.0 - iParams.y), color.a);
    vDirect = albedo * shadowed + glint * color.a * iParams.y;
#endif
#if SHADOWS != 0
    // The light's projection is orthographic: its coordinates and the offset interpolate exactly.
    vShadowCoordFog.xyz = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    vShadowOffset = mat3(uLightViewProjection) * n * (uShadow.w * 0.5);
#else
    vShadowCoordFog.xyz = vec3(0.0);
    vShadowOffset = vec3(0.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
#if FACETED != 0
#define FACE flat
#else
#define FACE
#endif
FACE in vec4 vAmbient;
FACE in vec3 vDirect;
in vec4 vShadowCoordFog;
FACE in vec3 vShadowOffset;
#if TEXTURED != 0
FACE in vec4 vColor;
in vec2 vUv;
#endif

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uFogColor;
uniform vec4 uShadow;           // unused, strength, unused, normal offset

out vec4 fragColor;

// SHADOWS: 0 without a shadow map, 1 with one. One tap: the sampler compares and, for soft
// shadows, blends the 2x2 nearest texels (a hard light's sampler does not blend). More taps cost
// more than they show on this low-poly art.
float ShadowFactor() {
#if SHADOWS == 0
    return 1.0;
#else
    vec3 c = vShadowCoordFog.xyz + vShadowOffset;
    float lit = textureLod(uShadowMap, c, 0.0);
    // Outside the map nothing is shadowed (branch-free: cheaper on software rasterisers).
    vec3 inside = step(vec3(0.0), c) * step(c, vec3(1.0));
    return mix(1.0, lit, uShadow.y * inside.x * inside.y * inside.z);
#endif
}

void main() {
#if TEXTURED != 0
    vec4 texel = texture(uTexture, vUv);  // premultiplied
    vec4 albedo = vec4(texel.rgb * vColor.rgb * vColor.a, texel.a * vColor.a);
    vec3 color = albedo.rgb * (vAmbient.rgb + vDirect * ShadowFactor());
    fragColor = vec4(mix(uFogColor.rgb * albedo.a, color, vShadowCoordFog.w), albedo.a);
#else
    // The vertex colours alone (most meshes): no texture read, the rest done per vertex.
    fragColor = vec4(mix(uFogColor.rgb * vAmbient.a, vAmbient.rgb + vDirect * ShadowFactor(), vShadowCoordFog.w), vAmbient.a);
#endif
}
)";

// ---- shadow map --------------------------------------------------------------------------------
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// ---- sky -----------------------------------------------------------------------------------------
// Shared by the dome, the disc and the stars (put before each of them): where the sky is drawn and
// how the fog and the haze take it.
const char* const kSkyCommon = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uRadius;       // the dome's distance from the camera, inside the far plane
uniform vec3 uSunDirection;  // towards the sun (day) or the moon (night), unit length
uniform vec4 uFogColor;      // a = how much the horizon takes the fog colour
uniform float uSkyHaze;      // how much the whole sky does (overcast)

vec4 OnDome(vec3 dir) { return uViewProjection * vec4(uCameraPosition + dir * uRadius, 1.0); }

// What the fog and the haze leave of a colour seen at height `up` (x: the share kept, y..: added).
float SkyKept(float up) { return (1.0 - uFogColor.a * (1.0 - smoothstep(0.0, 0.3, up))) * (1.0 - uSkyHaze); }
vec3 SkyFogged(vec3 color, float up) {
    color = mix(color, uFogColor.rgb, uFogColor.a * (1.0 - smoothstep(0.0, 0.3, up)));
    // Low cloud: a little brighter overhead than at the horizon.
    return mix(color, uFogColor.rgb * (1.0 + 0.12 * clamp(up, 0.0, 1.0)), uSkyHaze);
}
)";

// The dome: its colour is worked out per vertex (rings close together about the horizon).
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aDirection;
out vec3 vColor;
void main() {
    vec3 dir = aDirection;
    float up = dir.y;
    float toSun = max(dot(dir, uSunDirection), 0.0);
    vec3 color;
#if NIGHT == 0
    vec3 horizon = vec3(0.80, 0.88, 0.96);
    vec3 zenith = vec3(0.26, 0.52, 0.88);
    color = mix(horizon, zenith, sqrt(clamp(up, 0.0, 1.0)));
    color = mix(color, vec3(0.62, 0.68, 0.72), clamp(-up * 6.0, 0.0, 1.0));
    float s2 = toSun * toSun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    color += vec3(1.0, 0.85, 0.6) * (s16 * s8) * 0.35;
#else
    vec3 horizon = vec3(0.07, 0.10, 0.20);
    vec3 zenith = vec3(0.01, 0.02, 0.07);
    color = mix(horizon, zenith, sqrt(clamp(up, 0.0, 1.0)));
    float s2 = toSun * toSun, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
    color += vec3(0.55, 0.6, 0.75) * (s32 * s8) * 0.25;
#endif
    vColor = SkyFogged(color, up);
    gl_Position = OnDome(dir);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun (day) or the moon (night): a quad about its direction, the disc's edge per pixel, laid
// over the dome (premultiplied) with the fog the dome has there.
const char* const kSkyDiscVertex = R"(
out vec3 vRay;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 s = uSunDirection;
    vec3 side = normalize(cross(abs(s.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), s));
    vec3 over = cross(s, side);
#if NIGHT == 0
    const float halfSize = 0.04;   // a little over the disc's outer edge (cos 0.9993)
#else
    const float halfSize = 0.02;   // (cos 0.99984)
#endif
    vec3 dir = normalize(s + (side * corner.x + over * corner.y) * halfSize);
    vRay = dir;
    gl_Position = OnDome(dir);
}
)";

const char* const kSkyDiscFragment = R"(
in vec3 vRay;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float toSun = dot(dir, uSunDirection);
#if NIGHT == 0
    float a = smoothstep(0.9993, 0.9997, toSun);
    vec3 disc = vec3(1.0, 0.98, 0.9);
#else
    float a = smoothstep(0.99984, 0.9999, toSun);
    vec3 disc = vec3(0.92, 0.93, 0.86);
#endif
    fragColor = vec4(SkyFogged(disc, dir.y) * a, a);
}
)";

// Stars: points added to the night dome; xyz the direction, w the brightness (faded to the horizon).
const char* const kStarsVertex = R"(
layout(location = 0) in vec4 aStar;
out vec3 vColor;
void main() {
    vColor = vec3(aStar.w * SkyKept(aStar.y));
    gl_PointSize = 2.0;
    gl_Position = OnDome(aStar.xyz);
}
)";

const char* const kStarsFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// ---- post filter: the 3D frame onto the screen -------------------------------------------------
// One triangle over the window. The 3D frame may be smaller than the window (render scale); it is
// read with bilinear filtering at the window pixel's place.
const char* const kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads are what a software rasteriser pays for, and filtered reads cost several plain ones: a
// frame at the window's size is read texel by texel, a smaller one with one filtered read.
// SCALED 1: the frame is smaller than the window. One bilinear read at a coordinate pulled towards
// the nearest texel's centre: the blend between texels is squeezed into the middle of the step,
// which sharpens the scaled picture at the cost of the plain filtered read.
// EDGE_FILTER 1: smooths the stair steps of edges. The four texels around the pixel's own tell how
// strong an edge is and which way it runs; on an edge the pixel is blended with the two neighbours
// along it. Four more plain reads, a fraction of what multisampling costs.
// UI 1: the cached UI layer (premultiplied, the window's size) goes over the result in the same pass.
// Written branch-free: software rasterisers run both sides of a branch anyway.
const char* const kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uUi;
uniform vec2 uSize;       // the 3D frame's size in texels
uniform float uSharpness; // 0..1: how far filtered reads are pulled towards texel centres
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec2 p = vUv * uSize;  // in texels
    ivec2 at = ivec2(p);
    ivec2 last = ivec2(uSize) - 1;
#if SCALED != 0
    vec2 cell = floor(p - 0.5) + 0.5, f = p - cell;
    f = mix(f, smoothstep(0.0, 1.0, f), uSharpness);
    vec3 centre = textureLod(uScene, (cell + f) / uSize, 0.0).rgb;
#else
    vec3 centre = texelFetch(uScene, at, 0).rgb;
#endif
    vec3 color = centre;
#if EDGE_FILTER != 0
    vec3 n = texelFetch(uScene, min(at + ivec2(0, 1), last), 0).rgb, s = texelFetch(uScene, max(at - ivec2(0, 1), 0), 0).rgb;
    vec3 e = texelFetch(uScene, min(at + ivec2(1, 0), last), 0).rgb, w = texelFetch(uScene, max(at - ivec2(1, 0), 0), 0).rgb;
    float ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w), m = Luma(centre);
    float lumaMin = min(m, min(min(ln, ls), min(le, lw)));
    float lumaMax = max(m, max(max(ln, ls), max(le, lw)));
    // Across the edge the luma changes most: a horizontal edge changes from s to n.
    float across = abs(ln + ls - 2.0 * m) - abs(le + lw - 2.0 * m);
    vec3 along = mix(0.5 * (n + s), 0.5 * (e + w), step(0.0, across));
    float edge = smoothstep(0.05, 0.25, lumaMax - lumaMin - lumaMax * 0.1);
    color = mix(color, along, 0.5 * edge);
#endif
#if UI != 0
    vec4 ui = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0);
    color = ui.rgb + color * (1.0 - ui.a);
#endif
    fragColor = vec4(color, 1.0);
}
)";

// The cached UI layer alone over a frame drawn straight into the window (blended, premultiplied).
const char* const kLayerFragment = R"(
uniform sampler2D uUi;
out vec4 fragColor;
void main() { fragColor = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0); }
)";

// ---- UI ------------------------------------------------------------------------------------------
// KIND 0: plain colour (no texture read), 1: image (premultiplied texture), 2: text (distance field).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;   // screen pixels, origin lower left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
#if KIND == 0
    fragColor = tint;
#elif KIND == 1
    fragColor = texture(uTexture, vUv) * tint;  // images are premultiplied
#else
    // The red channel is the distance to the glyph's edge (0.5 on it); one screen pixel of
    // smoothing keeps every size crisp.
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    fragColor = tint * smoothstep(0.5 - w, 0.5 + w, d);
#endif
}
)";

}  // namespace engine::gl::shaders
