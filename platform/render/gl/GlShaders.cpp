/*
 * Holds the text of four programs: meshes, shadow casters, sky and interface. The shadow pair
 * fills the depth map that the mesh fragment shader compares against, so both vertex shaders must
 * place a vertex in light space the same way. Attribute locations are fixed in the text and have
 * to match the vertex arrays set up in C++.
 */
#include "platform/render/gl/GlShaders.h"

namespace engine::glsl {

// A vertex attribute holds at most four floats, so the model matrix takes locations 4 to 7, one
// column each. The normal leaves here with the model's scale still in it and is normalised per
// fragment. With uTexTransform (2, 2, 0.5, 0), the coordinate (0.25, 1) becomes (1, 2). Negative
// vertex colours are clamped because pow is undefined for them.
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
out vec3 vWorldNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPosition;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The model matrix itself rather than its inverse transpose: exact for the axis-aligned faces of scaled
    // boxes, close enough for squashed spheres, and much cheaper on software renderers.
    vWorldNormal = mat3(model) * aNormal;
    vUv = aUv * uTexTransform.xy + uTexTransform.zw;
    // Vertex colours are authored in sRGB; the instance colour arrives already linear.
    vColor = vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(2.2)), aColor.a) * iColor;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Shadow only dims the sun term, never the ambient one. Points outside the map count as lit. With
// a texel of 0.001 the bias is 0.001 on a face turned to the sun and 0.003 on one edge-on to it.
// If half the taps pass and the strength is 0.6, the factor is mix(1, 0.5, 0.6) = 0.7. A normal of
// almost no length would break the division, so such fragments keep their plain albedo.
const char* const kMeshFragment = R"(
in vec3 vWorldNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPosition;
uniform int uLit;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uLightDirection;  // where the light travels
uniform vec3 uLightColor;      // linear, intensity included
uniform vec3 uAmbientSky;      // linear
uniform vec3 uAmbientGround;   // linear
layout(location = 0) out vec4 fragColor;

vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float shadowFactor(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Slope-scaled bias keeps lit faces free of acne; four taps of the hardware 2x2 filter soften the edge.
    float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - abs(dot(n, -uLightDirection))));
    float z = p.z - bias;
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, z));
    return mix(1.0, s * 0.25, uShadowStrength);
}

void main() {
    vec4 base = vColor;
    vec3 albedo = base.rgb;  // linear already
    float alpha = base.a;
    if (uUseTexture != 0) {
        vec4 t = texture(uTexture, vUv);  // an sRGB texture reads as linear
        albedo *= t.rgb;
        alpha *= t.a;
    }
    vec3 color = albedo;
    float len = length(vWorldNormal);
    if (uLit != 0 && len > 1e-4) {
        vec3 n = vWorldNormal / len;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color = albedo * (ambient + uLightColor * diffuse * shadowFactor(n));
    }
    fragColor = vec4(toSrgb(color), alpha);
}
)";

// Reuses the mesh shader's attribute locations, so the same vertex and instance layout feeds both
// passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// Writes no colour; the fragment's depth is stored without any help from the shader.
const char* const kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer: IDs 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3). Depth
// comes out as exactly 1.0, so against a buffer cleared to 1.0 the depth test must accept equal
// values. The direction is left unnormalised because only the raw difference interpolates
// linearly.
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

// There is no model matrix: positions must already be in the space that uViewProjection expects.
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
