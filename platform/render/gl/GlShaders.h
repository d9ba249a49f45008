#pragma once
// The renderer's GLSL sources, written in the common subset of GLSL 3.30 core and GLSL ES 3.00 (the
// version line is added by GlShaderProgram). Colours arrive as authored (sRGB); lighting is done in linear
// light and the result encoded back to sRGB before it is written, so mid-tones and light falloff look right
// on any framebuffer.
namespace engine::glsl {

// Lit and unlit meshes: a directional light with a shadow map, hemispheric ambient, material colour times
// vertex colour times texture.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// A full-screen triangle with the sky gradient seen through the camera.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// User-interface triangles: plain colour, an RGBA texture, or glyph coverage.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::glsl
