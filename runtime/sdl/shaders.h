#pragma once
// GLSL bodies of the renderer's programs (the version line is added per context, see gl_program.h).
// Everything per object arrives as vertex attributes, so the fragment uniforms stay the same for a
// whole pass.
namespace engine::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyCommon;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyDiscVertex;
extern const char* const kSkyDiscFragment;
extern const char* const kStarsVertex;
extern const char* const kStarsFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kLayerFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
