/*
 * Holds the GLSL bodies of the GL backend as string constants; Program::Build adds the version
 * line and the defines in front. Bodies are paired through their varyings: kMeshVertex feeds the
 * lit and unlit fragments, kFullscreenVertex hands vNdc to the sky, blur and speed line fragments,
 * and the depth, particle and UI bodies come as pairs of their own. An input that a fragment body
 * reads has to match its vertex partner's output in name and type, or the program does not link.
 * kLitFragment tests SHADOWS, POINT_LIGHTS, ENVIRONMENT and FOG in #if lines, so its defines have
 * to supply them.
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
uniform float uWorldTile;  // repeats per metre of world position; 0 uses the mesh's uv
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // Laid by world position along the axis the face looks most along, worked out per
  // vertex: faces of boxes and ribbons are flat, and the pixels pay nothing for it.
  vec3 an = abs(normalize(vNormal));
  vec2 worldUv = an.y >= an.x && an.y >= an.z ? world.xz : (an.x >= an.z ? world.zy : world.xy);
  vec2 uv = uWorldTile > 0.0 ? worldUv * uWorldTile : aUv;
  vUv = uv * uTexST.xy + uTexST.zw;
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
uniform vec2 uSpecPower;  // highlight exponent and its energy normalisation, from the gloss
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
// Two maps of the sun, layers of one texture: layer 0 sharp round the near part of the
// view, the last layer wide out to the shadow distance. A pixel uses the near map wherever
// it lies inside it, so the sharp shadows reach as far as that map covers.
uniform sampler2DArrayShadow uShadowMap;
uniform mat4 uShadowMatrix[2];  // world to each map's texture coordinates and depth
uniform vec2 uShadowOffset;     // normal offset (m) against each map's texel size
uniform vec4 uShadowParams;     // strength, texel size (uv), fade start (m), index of the last layer

float SunVisibility(vec3 n, float ndl) {
  float slope = sqrt(max(1.0 - ndl * ndl, 0.0));
  float push = 0.5 + slope;
  vec3 c0 = (uShadowMatrix[0] * vec4(vWorldPos + n * (uShadowOffset.x * push), 1.0)).xyz;
  vec3 c1 = (uShadowMatrix[1] * vec4(vWorldPos + n * (uShadowOffset.y * push), 1.0)).xyz;
  // Two texels of margin keep the filter taps of the near map inside it.
  float margin = uShadowParams.y * 2.0;
  bool nearMap = c0.x > margin && c0.x < 1.0 - margin && c0.y > margin && c0.y < 1.0 - margin && c0.z < 1.0;
  vec3 c = nearMap ? c0 : c1;
  float layer = nearMap ? 0.0 : uShadowParams.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SHADOWS == 2
  // Four filtered taps a texel and a half apart: each compares a 2×2 block in hardware,
  // so together they soften over a 4×4 texel footprint for under half the samples of a
  // 3×3 grid.
  vec2 o = vec2(uShadowParams.y * 0.75);
  float lit = texture(uShadowMap, vec4(c.xy + vec2(-o.x, -o.y), layer, c.z)) +
              texture(uShadowMap, vec4(c.xy + vec2(o.x, -o.y), layer, c.z)) +
              texture(uShadowMap, vec4(c.xy + vec2(-o.x, o.y), layer, c.z)) +
              texture(uShadowMap, vec4(c.xy + vec2(o.x, o.y), layer, c.z));
  lit *= 0.25;
#else
  float lit = texture(uShadowMap, vec4(c.xy, layer, c.z));
#endif
  float d = distance(vWorldPos, uCameraPos);
  float fade = clamp((d - uShadowParams.z) / max(uShadowParams.z * 0.2, 0.01), 0.0, 1.0);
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
  float power = uSpecPower.x, norm = uSpecPower.y;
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
  float grazing = 1.0 - max(dot(n, v), 0.0);
  float grazing2 = grazing * grazing;
  float fresnel = grazing2 * grazing2 * grazing;  // the fifth power, without pow's log and exp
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

// Takes the varyings of kMeshVertex, like the lit body, but the colour is just tint times texture
// times vertex colour, plus emission. Fog is switched at run time by uFog.z here, not by a define.
// Its share grows linearly with distance from the camera: with start 50 and end 150, a pixel 75 m
// away gets 25 / 100 = 0.25 of the fog colour. The floor of 0.01 keeps the division defined when
// start and end are equal. Fog changes the colour only, so a transparent surface keeps its alpha.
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

// Reads only the position at location 0, the same slot as in kMeshVertex, so the vertex array
// GpuCache::Mesh builds can be drawn with it unchanged; the normal, uv and colour slots are simply
// not read. The brackets make this two matrix by vector products; without them GLSL would work
// from the left and multiply the two matrices for each vertex first. uViewProj decides whose view
// the depth is taken from. The order of operations is that of kMeshVertex, and a change to how
// meshes are placed there has to be repeated here.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour; the depth of each pixel comes from the rasteriser without any code. The body
// still has to exist, because GLSL ES programs need a fragment stage to draw. Since no texture is
// read, a cut-out picture does not cut its shape into the depth: the whole triangle counts as
// solid.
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

// The gradient mirrors SkyColor() in Cubemap.cpp so the drawn sky and the reflected one
// agree; the drawn one adds the sun's disc and the drifting cloud layer.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uGroundBlend;
uniform vec3 uSunForward;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uSunDisc;      // cosine of the disc's angular radius; > 1 for none
uniform sampler2D uClouds;
uniform vec4 uCloudLayer;    // height (m), 1 / repeat size (1/m), cover 0..1, drawn 0 or 1
uniform vec2 uCloudOffset;   // how far the layer has drifted, metres
uniform vec3 uCloudColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  float down = clamp(-up / 0.6, 0.0, 1.0);
  vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(max(up, 0.0), 0.6))
                     : mix(uHorizon, uGround, down * down * (3.0 - 2.0 * down) * uGroundBlend);
  float toSun = max(0.0, dot(dir, -uSunForward));
  if (uSunGlow > 0.0 && up > -0.05) {
    // Whole powers by squaring: pow would take a log and an exp on every sky pixel.
    float toSun2 = toSun * toSun, toSun4 = toSun2 * toSun2, toSun8 = toSun4 * toSun4;
    float toSun64 = toSun8 * toSun8;
    toSun64 *= toSun64;
    toSun64 *= toSun64;
    float glow = uSunGlow * (toSun64 + 0.25 * toSun8);
    c += vec3(glow, glow * 0.95, glow * 0.85);
  }
  // The disc, a touch soft at its rim; the horizon hides it as it sets.
  float disc = smoothstep(uSunDisc - 0.00004, uSunDisc + 0.00002, toSun) * smoothstep(-0.01, 0.01, up);
  c = mix(c, uSunColor * 1.6 + vec3(0.4), disc);
  if (uCloudLayer.w > 0.5 && up > 0.0) {
    // Where the view ray meets the layer's plane; two scales of the pattern drift apart so
    // the shapes change as they move.
    vec2 at = dir.xz * (uCloudLayer.x / max(up, 0.03)) + uCloudOffset;
    vec2 uv = at * uCloudLayer.y;
    vec4 a = texture(uClouds, uv);
    vec4 b = texture(uClouds, uv * 2.7 + vec2(0.37, 0.61) + uCloudOffset * uCloudLayer.y * 0.6);
    float density = a.a * 0.7 + b.a * 0.3;
    float cover = uCloudLayer.z;
    float cloud = smoothstep(1.0 - cover, 1.0 - cover + 0.22, density);
    // Thin out towards the horizon, where the layer is far and its pattern too fine.
    cloud *= smoothstep(0.02, 0.22, up);
    float toSun2c = toSun * toSun;
    vec3 lit = uCloudColor * (0.72 + 0.28 * a.rgb) * (0.85 + 0.3 * toSun2c * toSun2c);
    c = mix(c, lit, cloud * 0.92);
  }
  fragColor = vec4(c, 1.0);
}
)";

// Streaks out from a centre: the view is cut into thin wedges by angle; a wedge carries a
// streak when its hash clears the threshold that the intensity lowers, and the streak runs
// outwards with time.
const char* const kSpeedLinesFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform vec2 uCenter;     // ndc
uniform vec2 uAspect;     // x stretch so wedges are even on a wide view
uniform float uIntensity;
uniform float uTime;
uniform float uClear;
uniform vec4 uColor;
float Hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
void main() {
  vec2 p = (vNdc - uCenter) * uAspect;
  float r = length(p);
  float angle = atan(p.y, p.x);
  float wedge = floor((angle + 3.14159265) * 38.0);
  float h = Hash(wedge);
  float present = step(1.0 - uIntensity * 0.6, h);
  // The centre of the wedge is the streak; its width shrinks to a line.
  float across = fract((angle + 3.14159265) * 38.0) - 0.5;
  float line = 1.0 - smoothstep(0.08, 0.3, abs(across));
  // Each streak is a dash moving outwards at its own speed.
  float along = fract(r * 1.3 - uTime * (1.5 + h * 2.0) + h * 7.0);
  float dash = smoothstep(0.0, 0.15, along) * (1.0 - smoothstep(0.45, 0.6, along));
  float edge = smoothstep(uClear, uClear + 0.5, r);
  float a = present * line * dash * edge * uColor.a * clamp(uIntensity, 0.0, 1.0);
  fragColor = vec4(uColor.rgb, a);
}
)";

// Averages twelve samples on the line from the pixel towards the centre. vNdc runs from -1 to 1
// and is brought to 0..1, then into the camera's rectangle: with uRegion (0.5, 0, 0.5, 1), the
// middle of the view reads at (0.75, 0.5). The last sample lies uIntensity of the way to the
// centre, so 0.22 gives steps of 0.02. At 0 all twelve hit the same spot and the picture is
// unchanged. The smear grows with distance from the centre, which itself stays sharp. With the
// centre inside the view and uIntensity within 0..1, sample points stay inside the camera's
// rectangle.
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

// There is no model matrix: positions have to arrive in world space, with each particle's corners
// already worked out. The same position goes on as vWorldPos, from which the fragment body
// measures its fog distance. The slots differ from those of kMeshVertex: uv sits at 1 and colour
// at 2, because there is no normal, so a vertex array laid out for meshes does not fit this body.
// The uv is passed on as it is, so any tile of a shared picture has to be chosen when the vertices
// are written.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorldPos = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Particles sink into the fog like the meshes around them: blended smoke takes on the fog's
// colour, added light (sparks, flames) fades away, since fog hides light rather than tints it.
const char* const kParticleFragment = R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFog;  // start, end, on (1) or off (0), additive (1) or blended (0)
uniform vec3 uFogColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float f = uFog.z * clamp((distance(vWorldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor, f * (1.0 - uFog.w));
  c.a *= 1.0 - f * uFog.w;
  fragColor = c;
}
)";

// Positions are flat, and uProjection alone decides their unit and which way y runs. Every vertex
// enters with z 0, so under an orthographic projection all elements share one depth and the order
// of drawing has to decide which lies on top. The slots are numbered as in kParticleVertex, but
// the position has two components, not three, so the two vertex layouts are not interchangeable.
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

// Colour and alpha are both multiplied: a vertex alpha of 0.5 over a texel alpha of 0.5 gives
// 0.25. A plain coloured box therefore needs a white, opaque texel, which leaves the vertex colour
// as it is. The colour is not multiplied by the alpha here, so that is left to the blend function.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace cc::gl::shaders
