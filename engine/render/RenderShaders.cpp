/*
 * Holds the GLSL sources for drawing the scene, its shadows and effects, the screen passes and the
 * UI. The strings have no #version line and do not define MAX_LIGHTS, so whoever compiles them has
 * to put both in front. Stages pair up through matching in and out names, and fullscreenVertex
 * supplies vUv to the bloom, composite, FXAA and copy fragments. FXAA must follow a composite run
 * with uLumaInAlpha set, since it finds edges in alpha alone. Light falloff, fog and far fade are
 * written out separately in the lit and particle strings, so a change to one needs the same change
 * in the other.
 */
#include "engine/render/RenderShaders.h"

namespace eng {

// Instanced: every draw carries per-instance model matrix, colour and surface values, so
// objects that share a mesh share a draw call whatever their colours.
const char* const RenderShaders::litVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;   // rgb emission, a = 1 when unlit
layout(location = 9) in vec4 iSurface;    // x smoothness, y metallic

uniform mat4 uViewProjection;
uniform mat4 uLightSpace;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec2 vSurface;
out vec4 vShadowPosition;
out vec2 vUv;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vUv = aUv;
  // For rotation-and-scale matrices the inverse transpose equals the matrix with the normal
  // divided by the squared scale: no per-vertex inverse needed.
  vec3 scaleSquared = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                           dot(iModel[2].xyz, iModel[2].xyz));
  vNormal = mat3(iModel) * (aNormal / max(scaleSquared, vec3(1e-8)));
  vWorldPosition = world.xyz;
  vColor = iColor;
  vEmission = iEmission;
  vSurface = iSurface.xy;
  vShadowPosition = uLightSpace * world;
  gl_Position = uViewProjection * world;
}
)GLSL";

// Unlit surfaces return early, skipping lights and fog but not the far fade. Smoothness sets both
// the highlight's tightness and its strength: 0 gives exponent 2 and no highlight, 0.5 gives 64, 1
// gives 2048. rangeFalloff reaches exactly zero at the light's range, so a light leaves no visible
// border; at distance 5 of range 10 it is 0.9375 squared over 26, about 0.034. Points outside the
// shadow map count as sunlit, and the depth bias grows from 0.0015 to 0.0035 as the sun grazes the
// surface. At fog density 0.01, half the colour is left 100 units away.
const char* const RenderShaders::litFragment = R"GLSL(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in vec2 vSurface;
in vec4 vShadowPosition;
in vec2 vUv;

uniform sampler2D uAlbedoMap;  // white when the material has no texture
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uViewFill;
uniform float uViewFillRange;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunRadiance;
uniform int uLightCount;
uniform vec4 uLightPositionRange[MAX_LIGHTS];  // xyz position, w range
uniform vec4 uLightRadianceType[MAX_LIGHTS];   // rgb radiance, w 0 point, 1 spot
uniform vec4 uLightDirectionCone[MAX_LIGHTS];  // xyz spot direction, w cosine of the half angle
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uFarColor;  // what the world fades into towards the far clip
uniform vec2 uFarFade;   // distances where that fade starts and where it is complete
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

out vec4 fragColor;

vec3 shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance, float shininess, vec3 specularColor) {
  float nDotL = max(dot(n, l), 0.0);
  if (nDotL <= 0.0) return vec3(0.0);
  vec3 h = normalize(l + v);
  float normalisation = (shininess + 8.0) / 25.13;
  vec3 specular = specularColor * normalisation * pow(max(dot(n, h), 0.0), shininess);
  return (albedo + specular) * radiance * nDotL;
}

float sunVisibility(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.002 * (1.0 - abs(dot(n, uSunDirection)));
  float sum = 0.0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 0.75, p.z - bias));
  return sum * 0.25;
}

// Towards the far clip everything fades into the fog or the horizon, so the draw distance
// never cuts the world off in a hard line.
vec3 fadeTowardsFar(vec3 color) {
  float distance = length(uCameraPosition - vWorldPosition);
  return mix(color, uFarColor, smoothstep(uFarFade.x, uFarFade.y, distance));
}

float rangeFalloff(float distance, float range) {
  float ratio = distance / max(range, 1e-3);
  float window = clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
  return window * window / (1.0 + distance * distance);
}

void main() {
  // Mesh v runs up from the picture's bottom row; pictures are stored from the top row.
  vec4 texel = texture(uAlbedoMap, vec2(vUv.x, 1.0 - vUv.y));
  vec3 albedo = vColor.rgb * texel.rgb * texel.rgb;  // pictures are display-encoded, gamma 2
  float alpha = vColor.a * texel.a;
  if (alpha < 0.004) discard;
  if (vEmission.a > 0.5) {
    fragColor = vec4(fadeTowardsFar(albedo + vEmission.rgb), alpha);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  float shininess = exp2(10.0 * vSurface.x + 1.0);
  vec3 specularColor = mix(vec3(0.04), albedo, vSurface.y) * vSurface.x;
  vec3 diffuseAlbedo = albedo * (1.0 - vSurface.y * 0.8);

  vec3 color = diffuseAlbedo * mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
  if (uViewFill != vec3(0.0)) {
    float reach = length(uCameraPosition - vWorldPosition) / uViewFillRange;
    color += diffuseAlbedo * uViewFill * max(dot(n, v), 0.0) / (1.0 + reach * reach);
  }
  color += shade(diffuseAlbedo, n, v, -uSunDirection, uSunRadiance, shininess, specularColor) * sunVisibility(n);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight = uLightPositionRange[i].xyz - vWorldPosition;
    float distance = length(toLight);
    vec3 l = toLight / max(distance, 1e-4);
    float attenuation = rangeFalloff(distance, uLightPositionRange[i].w);
    if (uLightRadianceType[i].w > 0.5) {
      float cosOuter = uLightDirectionCone[i].w;
      float cosInner = mix(cosOuter, 1.0, 0.25);
      attenuation *= smoothstep(cosOuter, cosInner, dot(-l, uLightDirectionCone[i].xyz));
    }
    if (attenuation > 0.0) color += shade(diffuseAlbedo, n, v, l, uLightRadianceType[i].rgb * attenuation, shininess, specularColor);
  }
  color += vEmission.rgb;
  if (uFog != 0) {
    float d = length(uCameraPosition - vWorldPosition) * uFogDensity;
    color = mix(uFogColor, color, exp2(-d * d));
  }
  fragColor = vec4(fadeTowardsFar(color), alpha);
}
)GLSL";

// Only the position and the instance matrix are read, at the same locations as in litVertex, so
// one vertex layout can serve both passes; the mat4 takes up locations 3 to 6. uLightSpace has to
// hold the same matrix here as in the lit pass, because litFragment projects each point with it
// again and compares the resulting depth with the stored one. A mismatch would shift shadows away
// from their casters. After the divide, litFragment maps -1..1 to 0..1, so a point at the centre
// of the light's view, x = 0, is looked up at 0.5.
const char* const RenderShaders::shadowVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightSpace;
void main() { gl_Position = uLightSpace * iModel * vec4(aPosition, 1.0); }
)GLSL";

// The body is empty because the pass needs only depth, which the pipeline writes from gl_Position
// without help from the shader. There is no colour output, so the target needs no colour
// attachment. Nothing is discarded either: the texture's alpha is not looked at, and a mesh with
// clear texels casts the shadow of its full triangles if it is drawn in this pass. Cut-out shadows
// would need the texture coordinates passed through shadowVertex and an alpha test here, at the
// cost of a texture read for each shadow pixel.
const char* const RenderShaders::shadowFragment = R"GLSL(
void main() {}
)GLSL";

// One triangle covering the screen; vUv runs 0..1 over the visible part.
const char* const RenderShaders::fullscreenVertex = R"GLSL(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// The view ray is found per vertex (it varies linearly across the screen before it is
// normalised), which keeps the per-pixel work to a normalise and a blend. Drawn after the
// opaque scene at the far plane, so that only pixels nothing covers are shaded.
const char* const RenderShaders::skyVertex = R"GLSL(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)GLSL";

// skyVertex draws one oversized triangle, and the ray interpolated across it is not of unit
// length, so it is normalised before ray.y can stand for the sine of the elevation. The square
// root makes the sky leave the horizon colour quickly: at ray.y = 0.25 it is already halfway to
// the top colour. Below the horizon the factor 12 completes the change to the ground colour at
// ray.y = -1/12, roughly 5 degrees down. Both branches give the horizon colour at ray.y = 0, so
// there is no seam where they meet.
const char* const RenderShaders::skyFragment = R"GLSL(
in vec3 vRay;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(vRay);
  vec3 sky = mix(uHorizonColor, uTopColor, sqrt(clamp(ray.y, 0.0, 1.0)));
  vec3 color = ray.y >= 0.0 ? sky : mix(uHorizonColor, uGroundColor, clamp(-ray.y * 12.0, 0.0, 1.0));
  fragColor = vec4(color, 1.0);
}
)GLSL";

// Bloom: keep what is brighter than the threshold at half resolution, blur it down a chain of
// ever smaller targets and back up again (each step a cheap 4- or 9-tap filter).
const char* const RenderShaders::bloomPrefilterFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv + uTexel * vec2(-0.5, -0.5)).rgb + texture(uSource, vUv + uTexel * vec2(0.5, -0.5)).rgb +
           texture(uSource, vUv + uTexel * vec2(-0.5, 0.5)).rgb + texture(uSource, vUv + uTexel * vec2(0.5, 0.5)).rgb;
  c *= 0.25;
  float brightness = max(c.r, max(c.g, c.b));
  float knee = uThreshold * 0.5;
  float soft = clamp(brightness - uThreshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee + 1e-4);
  float contribution = max(soft, brightness - uThreshold) / max(brightness, 1e-4);
  fragColor = vec4(min(c * contribution, vec3(64.0)), 1.0);
}
)GLSL";

const char* const RenderShaders::bloomDownFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 4.0;
  c += texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  fragColor = vec4(c / 8.0, 1.0);
}
)GLSL";

// A 3 by 3 tent filter: weight 4 for the centre, 2 for each side and 1 for each corner, 4 + 8 + 4
// = 16 in all, which is the divisor, so brightness is kept. The gradual weights hide the blocks
// that enlarging a small target would otherwise show. Only uSource is sampled; the shader never
// reads the level it draws into, so adding the blurred light to what is already there is a matter
// of blend state. With blending off, the wider blur would replace the finer level instead of
// joining it.
const char* const RenderShaders::bloomUpFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 4.0;
  c += (texture(uSource, vUv + uTexel * vec2(-1.0, 0.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 0.0)).rgb +
        texture(uSource, vUv + uTexel * vec2(0.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(0.0, 1.0)).rgb) * 2.0;
  c += texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
       texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  fragColor = vec4(c / 16.0, 1.0);
}
)GLSL";

// HDR to display: exposure, bloom, filmic tone curve and vignette when post-processing is on,
// a plain clamp when it is off; always the sRGB transfer curve at the end.
const char* const RenderShaders::compositeFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform int uPostProcessing;
uniform int uBloomOn;
uniform float uBloomIntensity;
uniform float uExposure;
uniform float uVignette;
uniform int uLumaInAlpha;  // for the FXAA pass that follows; otherwise the image stays opaque
out vec4 fragColor;

vec3 filmic(vec3 x) {
  // A fitted curve of the common film response: toe, shoulder, no hue shift of consequence.
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec3 color = texture(uScene, vUv).rgb * uExposure;
  if (uPostProcessing != 0) {
    if (uBloomOn != 0) color += texture(uBloom, vUv).rgb * uBloomIntensity;
    color = filmic(color * 1.1);
    vec2 centred = vUv - 0.5;
    color *= 1.0 - uVignette * smoothstep(0.25, 0.85, dot(centred, centred) * 2.0);
  } else {
    color = clamp(color, 0.0, 1.0);
  }
  color = sqrt(color);  // display encoding, gamma 2 (matches the decoding of content colours)
  float luma = dot(color, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(color, uLumaInAlpha != 0 ? luma : 1.0);
}
)GLSL";

// Fast approximate anti-aliasing on the display image (luma in alpha). The SMAA setting runs
// this same filter with a longer edge search and stronger sub-pixel blending; it is not a
// morphological filter with area tables.
const char* const RenderShaders::fxaaFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform int uSearchSteps;
uniform float uSubpixel;
uniform float uEdgeThreshold;
out vec4 fragColor;

float lumaAt(vec2 uv) { return texture(uSource, uv).a; }
// Unfiltered fetches for the fixed neighbourhood: much cheaper on software GL.
float lumaNear(ivec2 offset) {
  ivec2 size = textureSize(uSource, 0);
  return texelFetch(uSource, clamp(ivec2(gl_FragCoord.xy) + offset, ivec2(0), size - 1), 0).a;
}

void main() {
  vec4 centre = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);
  float lumaM = centre.a;
  float lumaN = lumaNear(ivec2(0, 1));
  float lumaS = lumaNear(ivec2(0, -1));
  float lumaE = lumaNear(ivec2(1, 0));
  float lumaW = lumaNear(ivec2(-1, 0));
  float lumaMax = max(lumaM, max(max(lumaN, lumaS), max(lumaE, lumaW)));
  float lumaMin = min(lumaM, min(min(lumaN, lumaS), min(lumaE, lumaW)));
  float range = lumaMax - lumaMin;
  if (range < max(0.0312, lumaMax * uEdgeThreshold)) {
    fragColor = vec4(centre.rgb, 1.0);
    return;
  }
  float lumaNE = lumaNear(ivec2(1, 1));
  float lumaSW = lumaNear(ivec2(-1, -1));
  float lumaNW = lumaNear(ivec2(-1, 1));
  float lumaSE = lumaNear(ivec2(1, -1));

  float edgeHorizontal = abs(lumaNW + lumaNE - 2.0 * lumaN) + 2.0 * abs(lumaW + lumaE - 2.0 * lumaM) +
                         abs(lumaSW + lumaSE - 2.0 * lumaS);
  float edgeVertical = abs(lumaNW + lumaSW - 2.0 * lumaW) + 2.0 * abs(lumaN + lumaS - 2.0 * lumaM) +
                       abs(lumaNE + lumaSE - 2.0 * lumaE);
  bool horizontal = edgeHorizontal >= edgeVertical;

  float luma1 = horizontal ? lumaS : lumaW;
  float luma2 = horizontal ? lumaN : lumaE;
  float gradient1 = abs(luma1 - lumaM);
  float gradient2 = abs(luma2 - lumaM);
  bool firstSteeper = gradient1 >= gradient2;
  float gradientScaled = 0.25 * max(gradient1, gradient2);
  float stepLength = horizontal ? uTexel.y : uTexel.x;
  float lumaLocalAverage;
  if (firstSteeper) {
    stepLength = -stepLength;
    lumaLocalAverage = 0.5 * (luma1 + lumaM);
  } else {
    lumaLocalAverage = 0.5 * (luma2 + lumaM);
  }
  vec2 edgeUv = vUv;
  if (horizontal) edgeUv.y += stepLength * 0.5; else edgeUv.x += stepLength * 0.5;

  vec2 offset = horizontal ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
  vec2 uv1 = edgeUv - offset;
  vec2 uv2 = edgeUv + offset;
  float lumaEnd1 = lumaAt(uv1) - lumaLocalAverage;
  float lumaEnd2 = lumaAt(uv2) - lumaLocalAverage;
  bool reached1 = abs(lumaEnd1) >= gradientScaled;
  bool reached2 = abs(lumaEnd2) >= gradientScaled;
  for (int i = 1; i < uSearchSteps && !(reached1 && reached2); ++i) {
    float stride = i < 4 ? 1.0 : (i < 8 ? 2.0 : 4.0);
    if (!reached1) { uv1 -= offset * stride; lumaEnd1 = lumaAt(uv1) - lumaLocalAverage; reached1 = abs(lumaEnd1) >= gradientScaled; }
    if (!reached2) { uv2 += offset * stride; lumaEnd2 = lumaAt(uv2) - lumaLocalAverage; reached2 = abs(lumaEnd2) >= gradientScaled; }
  }
  float distance1 = horizontal ? vUv.x - uv1.x : vUv.y - uv1.y;
  float distance2 = horizontal ? uv2.x - vUv.x : uv2.y - vUv.y;
  bool nearerIsFirst = distance1 < distance2;
  float nearest = min(distance1, distance2);
  float edgeLength = distance1 + distance2;
  float pixelOffset = -nearest / edgeLength + 0.5;
  bool centreSmaller = lumaM < lumaLocalAverage;
  bool correctVariation = ((nearerIsFirst ? lumaEnd1 : lumaEnd2) < 0.0) != centreSmaller;
  float finalOffset = correctVariation ? pixelOffset : 0.0;

  float lumaAverage = (1.0 / 12.0) * (2.0 * (lumaN + lumaS + lumaE + lumaW) + lumaNE + lumaNW + lumaSE + lumaSW);
  float subPixel = clamp(abs(lumaAverage - lumaM) / range, 0.0, 1.0);
  subPixel = (-2.0 * subPixel + 3.0) * subPixel * subPixel;
  finalOffset = max(finalOffset, subPixel * subPixel * uSubpixel);

  vec2 finalUv = vUv;
  if (horizontal) finalUv.y += finalOffset * stepLength; else finalUv.x += finalOffset * stepLength;
  fragColor = vec4(texture(uSource, finalUv).rgb, 1.0);
}
)GLSL";

// Passes colour through with no exposure, tone curve or encoding, so the source should already
// hold the values the target expects. Alpha is forced to 1: a composite image may carry luma there
// for FXAA, and copying it along would make the result look partly transparent to whatever blends
// with it. fullscreenVertex supplies vUv from vertex numbers alone: 0, 1 and 2 land at (-1,-1),
// (3,-1) and (-1,3), one triangle that covers the screen without a diagonal seam. When source and
// target differ in size, the sampler's filter decides how the picture is scaled.
const char* const RenderShaders::copyFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb, 1.0); }
)GLSL";

// Soft puffs facing the camera, one instance each, far to near. Lit once per corner rather
// than per pixel: a puff is a blur, and a screen full of smoke must stay cheap to fill.
const char* const RenderShaders::particleVertex = R"GLSL(
layout(location = 0) in vec4 iCentreSize;   // xyz world centre, w metres across
layout(location = 1) in vec4 iColor;        // rgb linear, a opacity
layout(location = 2) in vec2 iTurnShape;    // x radians about the view axis, y picture 0..3

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uAmbient;
uniform vec3 uSunRadiance;
uniform int uLightCount;
uniform vec4 uLightPositionRange[MAX_LIGHTS];
uniform vec4 uLightRadianceType[MAX_LIGHTS];
uniform vec4 uLightDirectionCone[MAX_LIGHTS];
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uFarColor;
uniform vec2 uFarFade;

out vec2 vUv;
out vec4 vColor;
out float vSoftness;  // metres over which a puff fades out in front of what it meets

float rangeFalloff(float distance, float range) {
  float ratio = distance / max(range, 1e-3);
  float window = clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
  return window * window / (1.0 + distance * distance);
}

void main() {
  vSoftness = max(0.3 * iCentreSize.w, 0.05);
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  float c = cos(iTurnShape.x), s = sin(iTurnShape.x);
  vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
  vec3 world = iCentreSize.xyz + (uCameraRight * turned.x + uCameraUp * turned.y) * (0.5 * iCentreSize.w);
  int shape = int(iTurnShape.y + 0.5);
  vUv = (vec2(float(shape & 1), float(shape >> 1)) + corner * 0.5 + 0.5) * 0.5;

  // Smoke scatters light every way: the sun counts in part whatever side it comes from.
  vec3 light = uAmbient + uSunRadiance * 0.55;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight = uLightPositionRange[i].xyz - world;
    float distance = length(toLight);
    float attenuation = rangeFalloff(distance, uLightPositionRange[i].w);
    if (uLightRadianceType[i].w > 0.5) {
      float cosOuter = uLightDirectionCone[i].w;
      attenuation *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.25), dot(-toLight / max(distance, 1e-4), uLightDirectionCone[i].xyz));
    }
    light += uLightRadianceType[i].rgb * attenuation * 0.7;
  }
  vec3 color = iColor.rgb * light;
  float distance = length(uCameraPosition - world);
  if (uFog != 0) {
    float d = distance * uFogDensity;
    color = mix(uFogColor, color, exp2(-d * d));
  }
  color = mix(color, uFarColor, smoothstep(uFarFade.x, uFarFade.y, distance));
  // A puff the camera drives through thins out instead of filling the screen. How near is
  // near goes with the puff's size: a grown cloud a few metres ahead of a chase camera already
  // covers the whole view (a launch's burnout hid the car for a second and more).
  float nearFade = smoothstep(0.3 * iCentreSize.w + 0.3, iCentreSize.w + 1.5, length(uCameraPosition - iCentreSize.xyz));
  vColor = vec4(color, iColor.a * nearFade);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)GLSL";

// eyeDistance undoes the perspective depth curve, so the gap to the scene comes out in world
// units: depth 0 gives the near plane and 1 the far plane. uClip must match the projection used
// for the scene, or the fade has the wrong width. A puff 3 metres across has vSoftness 0.9, so
// with a wall 0.45 behind it the pixel keeps half its opacity. Where the scene is in front, the
// gap is negative and the pixel is dropped. The first discard saves the depth read on clear
// texels. Colour is not multiplied by alpha, which leaves that to the blend state.
const char* const RenderShaders::particleFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
in float vSoftness;
uniform sampler2D uPuffs;       // four soft pictures: density in alpha, light and shade in rgb
uniform sampler2D uSceneDepth;  // the opaque scene's depth
uniform vec2 uDepthTexel;
uniform vec2 uClip;             // near and far planes
out vec4 fragColor;

float eyeDistance(float depth) {
  float z = depth * 2.0 - 1.0;
  return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}

void main() {
  vec4 puff = texture(uPuffs, vUv);
  float alpha = puff.a * vColor.a;
  if (alpha < 0.003) discard;
  float behind = eyeDistance(texture(uSceneDepth, gl_FragCoord.xy * uDepthTexel).r) - eyeDistance(gl_FragCoord.z);
  alpha *= clamp(behind / vSoftness, 0.0, 1.0);
  if (alpha < 0.003) discard;
  fragColor = vec4(vColor.rgb * puff.rgb, alpha);
}
)GLSL";

// Ribbons on the road, one instance per segment: its two ends and half-widths. The edges are
// soft and the rubber uneven along the mark, so it reads as a mark and not as a painted band.
const char* const RenderShaders::decalVertex = R"GLSL(
layout(location = 0) in vec4 iFrom;      // xyz centre, w opacity
layout(location = 1) in vec4 iTo;
layout(location = 2) in vec3 iFromSide;  // half the width across
layout(location = 3) in vec3 iToSide;
layout(location = 4) in vec3 iColor;     // linear

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform float uFogDensity;
uniform vec2 uFarFade;

out vec3 vWorld;
out float vAcross;
out vec4 vColor;

void main() {
  bool atEnd = (gl_VertexID & 2) != 0;
  float side = (gl_VertexID & 1) != 0 ? 1.0 : -1.0;
  vec3 centre = atEnd ? iTo.xyz : iFrom.xyz;
  vec3 world = centre + (atEnd ? iToSide : iFromSide) * side;
  float opacity = atEnd ? iTo.w : iFrom.w;
  float distance = length(uCameraPosition - world);
  // The road behind fades into the fog and the far colour: so does the mark on it.
  if (uFog != 0) {
    float d = distance * uFogDensity;
    opacity *= exp2(-d * d);
  }
  opacity *= 1.0 - smoothstep(uFarFade.x, uFarFade.y, distance);
  vWorld = world;
  vAcross = side;
  vColor = vec4(iColor, opacity);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)GLSL";

// The noise is taken from the world position, not from the segment, so the pattern stays put on
// the road as the camera moves and runs on unbroken where two segments meet. The factor 2.5 makes
// one noise cell 0.4 units wide. Rubber varies between 0.6 and 1, so a mark thins but does not
// break up. Opacity holds to 0.55 of the half-width and reaches zero at the rim. For example,
// opacity 0.8 at 0.775 across, where the edge term is 0.5, with noise 0.5 gives 0.8 * 0.5 * 0.8 =
// 0.32.
const char* const RenderShaders::decalFragment = R"GLSL(
in vec3 vWorld;
in float vAcross;
in vec4 vColor;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float valueNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
  float edge = 1.0 - smoothstep(0.55, 1.0, abs(vAcross));
  float rubber = 0.6 + 0.4 * valueNoise(vWorld.xz * 2.5);
  float alpha = vColor.a * edge * rubber;
  if (alpha < 0.003) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)GLSL";

// UI quads arrive in pixels with the origin at the top left.
const char* const RenderShaders::uiVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)GLSL";

// Image and vertex colour multiply channel by channel, alpha included, so a white image shows the
// plain vertex colour, and alphas of 0.5 and 0.5 give 0.25. No lighting, tone curve or display
// encoding is applied, so UI colours are meant for an image that is already encoded; drawn before
// the composite pass they would be altered by it. Nothing is discarded, so clear texels rely on
// blending to leave the picture beneath intact. uiVertex has turned pixels into clip space with y
// flipped: on a 1280 by 720 screen, (320, 180) becomes (-0.5, 0.5).
const char* const RenderShaders::uiFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv) * vColor; }
)GLSL";

}  // namespace eng
