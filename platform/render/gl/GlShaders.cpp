/*
 * Supplies the GLSL text for meshes, the shadow map, the sky and the interface as vertex and
 * fragment pairs, whose outs and ins must agree by name and by #ifdef. The mesh pair carries light
 * in two parts, one that shadows leave alone and one they scale, so the fragment stage only adds,
 * textures and encodes. The shadow pair writes the depths that the mesh pair compares against, so
 * both must place a vertex with the same matrices. Either shadow define needs LIT as well, because
 * the normal and vDirect are declared only under it.
 */
#include "platform/render/gl/GlShaders.h"

namespace engine::glsl {

// The mesh shaders come in variants chosen per batch by #defines the backend puts in front (LIT, TEXTURED,
// SHADOWS or VERTEX_SHADOWS), so no fragment pays for a branch on a uniform. Colours travel with a gamma of 2: squaring to
// linear and a square root back are single instructions where pow() is two transcendental ones per channel,
// which on a software rasteriser is most of a fragment's arithmetic.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// One instance per drawn object: its model matrix and material colour.
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uTexTransform;  // scale xy, offset zw
uniform float uNormalOffset;  // world units the shadow lookup moves out along the normal
uniform vec3 uLightDirection;  // where the light travels
uniform vec3 uLightColor;      // linear, intensity included
uniform vec3 uAmbientSky;      // linear
uniform vec3 uAmbientGround;   // linear
// The light is worked out per vertex: the scene is flat faces and smooth low-curvature bodies, where that is
// what per-fragment lighting gives to the eye, and the fragments are where a software rasteriser spends.
// What the shadow leaves of a surface's colour is vAmbient; vDirect is what the sun adds where it is not
// shadowed.
out vec4 vAmbient;
#ifdef LIT
out vec3 vDirect;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec3 vLightPosition;
#endif
#ifdef VERTEX_SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Vertex colours are authored in sRGB; the instance colour arrives already linear.
    vec4 color = vec4(aColor.rgb * aColor.rgb, aColor.a) * iColor;
#ifdef LIT
    // The inverse transpose of a rotation-and-scale matrix is the same matrix with each axis divided by its
    // squared length: squashed spheres and capsules shade as their shape, at three dot products a vertex.
    mat3 m = mat3(model);
    vec3 inverseScale = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vec3 n = normalize(m * (aNormal * inverseScale) + vec3(0.0, 1e-6, 0.0));
    vAmbient = vec4(color.rgb * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5), color.a);
    vDirect = color.rgb * uLightColor * max(dot(n, -uLightDirection), 0.0);
#else
    vAmbient = color;
#endif
#ifdef TEXTURED
    vUv = aUv * uTexTransform.xy + uTexTransform.zw;
#endif
#if defined(SHADOWS) || defined(VERTEX_SHADOWS)
    // Normal offset: the lookup point stands off the surface by about a shadow texel, so a surface never
    // shadows itself (no acne), whatever its slope to the light.
    vec4 light = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
#endif
#ifdef SHADOWS
    vLightPosition = light.xyz * 0.5 + 0.5;
#endif
#ifdef VERTEX_SHADOWS
    // Shapes divided finer than the shadow map's texels look their shadows up at their vertices: the same
    // picture, with the lookup paid per vertex instead of per fragment.
    vec3 lightPosition = light.xyz * 0.5 + 0.5;
    vDirect *= mix(1.0, textureLod(uShadowMap, vec3(lightPosition.xy, min(lightPosition.z, 1.0)), 0.0),
                   uShadowStrength);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Shadow strength fades the sun's part, never the ambient part: where the compare gives 0 and the
// strength is 0.75, a quarter of vDirect remains. VERTEX_SHADOWS needs no branch here, since the
// vertex stage has already scaled vDirect. The square root must stay last, after all sums and
// products in linear light: a linear 0.25 is written as 0.5. Alpha is not encoded.
const char* const kMeshFragment = R"(
in vec4 vAmbient;
#ifdef LIT
in vec3 vDirect;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
in vec3 vLightPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
layout(location = 0) out vec4 fragColor;

void main() {
    vec4 c = vAmbient;  // linear already
#ifdef LIT
#ifdef SHADOWS
    // One tap of the hardware 2x2 filtered compare. Outside the map the border reads as lit; beyond its far
    // plane the clamped depth does too.
    c.rgb += vDirect * mix(1.0, texture(uShadowMap, vec3(vLightPosition.xy, min(vLightPosition.z, 1.0))),
                           uShadowStrength);
#else
    c.rgb += vDirect;
#endif
#endif
#ifdef TEXTURED
    c *= texture(uTexture, vUv);  // an sRGB texture reads as linear
#endif
    fragColor = vec4(sqrt(max(c.rgb, vec3(0.0))), c.a);
}
)";

// The model matrix sits at locations 4 to 7 as in the mesh shader, so one instance buffer layout
// can feed both passes. A change to how the mesh shader places a vertex has to be repeated here,
// or shadows come loose from the objects that cast them.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// Depth is written by the rasteriser, so there is no colour to output. The empty stage is still
// needed: OpenGL ES 3.0 does not link a program without a fragment shader.
const char* const kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer, just a draw of three vertices: gl_VertexID 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3). Depth comes out as exactly 1, so over a depth buffer cleared to 1
// the depth test has to accept equal values. Each point is divided by its own w before the
// subtraction, since a perspective inverse leaves different w at the near and far planes.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    // One triangle that covers the viewport, at the far plane, so that it only fills what the scene left.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The view ray from the near to the far plane is linear across the screen: work it out per corner.
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends by the sine of the ray's elevation. The roots make the colour leave the horizon quickly,
// faster below it than above: y = 0.25 is already halfway to the zenith, y = -0.0625 halfway to
// the ground. Both branches give uHorizon at 0, so no seam shows. The colours are written as they
// arrive, without the mesh shader's square root.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y)) : mix(uHorizon, uGround, sqrt(sqrt(-y)));
    fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix because GlUiRenderer puts the vertices of a whole canvas into one space
// before the upload. Locations 0 to 2 must match the attribute pointers it sets up.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The mode is a uniform, so items of different modes cannot share a draw call. Glyph coverage
// scales alpha alone and leaves the text colour as it is: coverage 0.5 on alpha 0.8 gives 0.4.
// Texture colour is sampled as linear and has to be encoded before it meets the vertex colour; a
// linear 0.5 becomes about 0.73.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uMode;  // 0 colour, 1 sRGB texture, 2 glyph coverage
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        vec4 t = texture(uTexture, vUv);
        // The interface blends in sRGB, as its colours were authored.
        c *= vec4(pow(max(t.rgb, vec3(0.0)), vec3(1.0 / 2.2)), t.a);
    } else if (uMode == 2) {
        c.a *= texture(uTexture, vUv).r;
    }
    fragColor = c;
}
)";

}  // namespace engine::glsl
