/*
 * Holds the GLSL bodies that Program::Build turns into programs. The mesh vertex body feeds world
 * position, normal, uv and colour to the lit and unlit fragment bodies; the fullscreen triangle
 * feeds vNdc to the sky and blur bodies; the depth, particle and UI bodies come in pairs of their
 * own. A fragment input must match its vertex output in name and type, or the link fails. The lit
 * body needs SHADOWS, POINT_LIGHTS, ENVIRONMENT and FOG defined even when off, as 0, because GLSL
 * ES rejects an undefined name in #if.
 */
#include "platform/render/GlShaders.h"

namespace cc::gl::shaders {

// Everything below stays inside GLSL ES 3.00: explicit attribute and output locations,
// texture(), no uniform blocks, no derivative-dependent sampling in divergent branches.

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Features are compiled in or out (SHADOWS 0 none, 1 hard, 2 soft; POINT_LIGHTS;
// ENVIRONMENT; FOG) rather than branched on at run time: the software rasteriser runs both
// sides of a branch under a mask, so an unused feature would still cost every pixel.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uSpecColor;
uniform vec4 uEmission;
uniform float uGloss;
uniform float uMetallic;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#if POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
#endif
#if SHADOWS > 0
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadowParams;  // strength, texel size (uv), normal offset (m), fade start (m)

float SunVisibility(vec3 n, float ndl) {
  float slope = sqrt(max(1.0 - ndl * ndl, 0.0));
  vec4 s = uShadowMatrix * vec4(vWorldPos + n * uShadowParams.z * (0.5 + slope), 1.0);
  vec3 c = s.xyz / s.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SHADOWS == 2
  // Four filtered taps a texel and a half apart: each compares a 2×2 block in hardware,
  // so together they soften over a 4×4 texel footprint for under half the samples of a
  // 3×3 grid.
  vec2 o = vec2(uShadowParams.y * 0.75);
  float lit = texture(uShadowMap, vec3(c.xy + vec2(-o.x, -o.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(o.x, -o.y), c.z)) +
              texture(uShadowMap, vec3(c.xy + vec2(-o.x, o.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(o.x, o.y), c.z));
  lit *= 0.25;
#else
  float lit = texture(uShadowMap, c);
#endif
  float d = distance(vWorldPos, uCameraPos);
  float fade = clamp((d - uShadowParams.w) / max(uShadowParams.w * 0.2, 0.01), 0.0, 1.0);
  return mix(1.0, lit, uShadowParams.x * (1.0 - fade));
}
#endif
#if ENVIRONMENT
uniform samplerCube uEnvMap;
uniform float uEnvIntensity;
#endif
#if FOG
uniform vec4 uFog;  // start, end
uniform vec3 uFogColor;
#endif

void main() {
  vec4 albedo = uColor * texture(uTexture, vUv) * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorldPos);
  vec3 l = -uSunDir;
  float ndl = max(dot(n, l), 0.0);
  float sun = 1.0;
#if SHADOWS > 0
  if (ndl > 0.0) sun = SunVisibility(n, ndl);
#endif
  float power = exp2(uGloss * 10.0 + 1.0);
  float norm = (power + 8.0) / 25.0;
  vec3 h = normalize(l + v);
  float specular = ndl > 0.0 ? pow(max(dot(n, h), 0.0), power) * norm : 0.0;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = albedo.rgb * (ambient + uSunColor * ndl * sun) + uSpecColor.rgb * uSunColor * specular * sun;
#if POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosRange[i].xyz - vWorldPos;
    float dist = length(toLight);
    vec3 pl = toLight / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
    att *= att;
    float pndl = max(dot(n, pl), 0.0);
    vec3 ph = normalize(pl + v);
    float pspec = pndl > 0.0 ? pow(max(dot(n, ph), 0.0), power) * norm : 0.0;
    color += (albedo.rgb * pndl + uSpecColor.rgb * pspec) * uPointColor[i] * att;
  }
#endif
#if ENVIRONMENT
  vec3 env = texture(uEnvMap, reflect(-v, n)).rgb;
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
  float k = clamp(uMetallic + (1.0 - uMetallic) * fresnel * uGloss, 0.0, 1.0) * uEnvIntensity;
  color = mix(color, env * mix(vec3(1.0), albedo.rgb, uMetallic), k);
#endif
  color += uEmission.rgb;
#if FOG
  float f = clamp((distance(vWorldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0);
  color = mix(color, uFogColor, f);
#endif
  fragColor = vec4(color, albedo.a);
}
)";

// Pairs with kMeshVertex and applies no light: texture, material colour and vertex colour are
// multiplied and emission is added. Fog is a run-time switch here, on when uFog.z is above 0.5,
// unlike the FOG define of the lit body. With start 10 and end 30, a point 15 away gets f = 5 / 20
// = 0.25, a quarter fog colour. The 0.01 floor avoids a division by zero when start and end are
// equal. Fog also covers emission but leaves alpha alone.
const char* const kUnlitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
void main() {
  vec4 c = uColor * texture(uTexture, vUv) * vColor;
  vec3 color = c.rgb + uEmission.rgb;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, c.a);
}
)";

// Reads only attribute 0, the position, so it can draw the vertex arrays made for kMeshVertex as
// they are. The matrices are applied in the same order as there, model first and then
// view-projection; a change to how one of them places vertices belongs in the other too, or their
// depths drift apart.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour. The depth value comes from the rasterised gl_Position, so an empty main is
// enough, and Program::Build still gets the second stage it compiles and links.
const char* const kDepthFragment = R"(
void main() {}
)";

// One triangle that covers the screen; no vertex buffer needed. It lies on the far plane,
// so the sky drawn after the opaque meshes only fills the pixels they left empty.
const char* const kFullscreenVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Mirrors SkyColor() in Cubemap.cpp so the drawn sky and the reflected one agree.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunForward;
uniform float uSunGlow;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.6)) : mix(uHorizon, uGround, min(1.0, -up * 4.0));
  if (uSunGlow > 0.0 && up > -0.05) {
    float toSun = max(0.0, dot(dir, -uSunForward));
    float glow = uSunGlow * (pow(toSun, 64.0) + 0.25 * pow(toSun, 8.0));
    c += vec3(glow, glow * 0.95, glow * 0.85);
  }
  fragColor = vec4(c, 1.0);
}
)";

const char* const kBlurFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform vec4 uRegion;  // the camera's rectangle in the source, uv units
uniform vec2 uCenter;  // viewport units
uniform float uIntensity;
void main() {
  vec2 local = vNdc * 0.5 + 0.5;
  vec2 uv = uRegion.xy + local * uRegion.zw;
  vec2 centre = uRegion.xy + uCenter * uRegion.zw;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 12; ++i) {
    float t = float(i) / 11.0;
    sum += texture(uSource, mix(uv, centre, t * uIntensity));
  }
  fragColor = sum / 12.0;
}
)";

// Positions arrive in world space, so there is no model matrix. Uv sits at location 1 and colour
// at 2, unlike kMeshVertex with its normal at 1, so a vertex array set up for meshes does not fit.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Texel times vertex colour, without light or fog; how the resulting alpha acts on the target
// depends on the blend state at the draw.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Takes 2D positions in whatever units uProjection maps to clip space, with z fixed at 0.
// Attribute locations match the particle body, but the position has two components instead of
// three.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Multiplies all four channels, so a white texel leaves the vertex colour as it is, and a vertex
// alpha of 0.5 over a texel alpha of 0.5 gives 0.25.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace cc::gl::shaders
