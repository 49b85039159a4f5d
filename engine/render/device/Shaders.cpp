/*
 * Holds the GLSL from which the renderer's programs are built, as constants put together with
 * defines. The shared text declares the frame block and the light, shadow and fog functions, and
 * turns `varying` into an output in the vertex stage and an input in the fragment stage, so one
 * declaration links the two. Meshes, ground and water compute a world position, light it there
 * with the sun's shadow and then fog it; the sky supplies the colours that fog fades into, and the
 * unlit text bypasses all of this. The frame block is std140, so the data sent for it must keep
 * this order of members.
 */
#include "engine/render/device/Shaders.h"

// Colours stay in sRGB throughout. Light is summed linearly and its square root scales the colour, which
// is close to the exact conversion at a fraction of the cost. Everything leaves with premultiplied alpha.

namespace engine::shaders {

const std::string_view common = R"(
precision highp float;
precision highp int;

layout(std140) uniform Frame {
    mat4 viewProjection;
    mat4 toLight;
    vec4 shadowScale[2];   // Light space to each shadow map; w is a texel's size in metres.
    vec4 shadowOffset[2];
    vec4 eye;              // w: seconds
    vec4 toSun;            // w: shadow strength
    vec4 sunLight;
    vec4 skyLight;
    vec4 groundLight;
    vec4 zenith;           // w: cloud cover
    vec4 horizon;
    vec4 fog;              // start, 1 / depth
};

#ifdef VERTEX
#define varying out
#else
#define varying in
out vec4 result;
uniform highp sampler2DArrayShadow shadowMap;
uniform sampler2D noise;

float Sunlit(vec3 world, vec3 normal) {
    vec3 position = (toLight * vec4(world, 1.0)).xyz;
    vec3 near = position * shadowScale[0].xyz + shadowOffset[0].xyz;
    // Dithering the seam between the two maps hides it for the price of one map's taps.
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float layer = step(0.49 - 0.03 * dither, max(abs(near.x - 0.5), abs(near.y - 0.5)));
    vec4 scale = mix(shadowScale[0], shadowScale[1], layer);
    vec3 at = (position + mat3(toLight) * normal * scale.w * 2.0) * scale.xyz
            + mix(shadowOffset[0].xyz, shadowOffset[1].xyz, layer);
    vec2 spread = vec2(1.1, 0.45) * scale.w * scale.x;
    float depth = min(at.z - scale.w * scale.z, 1.0);
    float lit = texture(shadowMap, vec4(at.xy + spread, layer, depth))
              + texture(shadowMap, vec4(at.xy - spread, layer, depth))
              + texture(shadowMap, vec4(at.xy + vec2(-spread.y, spread.x), layer, depth))
              + texture(shadowMap, vec4(at.xy + vec2(spread.y, -spread.x), layer, depth));
    float inside = 1.0 - smoothstep(0.38, 0.49, length(at.xy - 0.5)) * layer;
    return 1.0 - (1.0 - lit * 0.25) * inside * toSun.w;
}

// The sky at the horizon, warmer towards the sun. Fog ends in the same colour, so land melts into sky.
vec3 Haze(vec3 direction) {
    float towards = max(dot(direction, toSun.xyz), 0.0);
    return mix(horizon.rgb, vec3(1.0, 0.94, 0.80) * min(sunLight.r * 1.2, 1.0), towards * towards * towards * 0.6);
}

vec3 SkyColor(vec3 direction) {
    float low = 1.0 - clamp(direction.y, 0.0, 1.0);
    low *= low;
    return mix(zenith.rgb, Haze(direction), low * low);
}

vec3 Fogged(vec3 color, vec3 world) {
    vec3 ray = world - eye.xyz;
    float range = length(ray);
    float amount = clamp((range - fog.x) * fog.y, 0.0, 1.0);
    // Thin fog is the blue of air; thick fog is the horizon.
    vec3 air = mix(mix(zenith.rgb, horizon.rgb, 0.55), SkyColor(ray / range), amount);
    return mix(color, air, amount * (2.0 - amount));
}

vec3 Lit(vec3 albedo, vec3 world, vec3 normal) {
    float facing = dot(normal, toSun.xyz);
    // The last factor keeps shape in the shade, where an even ambient light would flatten it.
    vec3 light = mix(groundLight.rgb, skyLight.rgb, normal.y * 0.5 + 0.5) * (1.0 + 0.25 * facing);
    light += sunLight.rgb * max(facing, 0.0) * Sunlit(world, normal);
    vec3 color = albedo * sqrt(light);
    vec3 excess = max(color - 0.8, 0.0);
    return min(color, 0.8) + excess / (1.0 + excess * 3.5);
}
#endif
)";

// The cross products give a matrix that keeps normals upright to the surface even under uneven
// scaling, without an inverse; the sign of the determinant turns them back for mirrored meshes.
// Its length is arbitrary, so the fragment stage must normalize. INSTANCED takes neither `model`
// nor bones: a cosine of 0 and sine of 1 turn (1, 0, 0) into (0, 0, -1). Indices into `bones` and
// `slots` must stay below 64. Texels arrive premultiplied and are divided by their alpha before
// lighting, with a floor against zero; a positive `cutoff` makes what survives the discard opaque.
// Back faces are lit with the normal reversed.
const std::string_view mesh = R"(
#ifndef DEPTH_ONLY
varying vec3 world;
varying vec3 normal;
varying vec4 color;
varying vec2 uv;
#ifdef JOINED
flat varying vec4 slotGlow;
flat varying vec2 slotLook;
#endif
#endif

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec2 inUv;
layout(location = 4) in uvec4 inBones;
layout(location = 5) in vec4 inWeights;
layout(location = 6) in vec4 inPlace;  // position, scale
layout(location = 7) in vec3 inTurn;   // cosine and sine of the yaw, brightness
uniform mat4 model;
uniform vec4 tint;
#ifdef SKINNED
layout(std140) uniform Skin { mat4 bones[64]; };
#endif
#ifdef PLACED
layout(location = 9) in mat4 inModel;  // one for each copy
#endif
#ifdef JOINED
// The look of each part of a figure's meshes, which are joined into one.
layout(location = 8) in uint inSlot;
struct Slot { vec4 tint; vec4 glow; vec4 look; };
layout(std140) uniform Slots { Slot slots[64]; };
#endif

void main() {
#ifdef JOINED
    vec4 shade = inColor * slots[inSlot].tint;
#else
    vec4 shade = inColor * tint;
#endif
#if defined(INSTANCED)
    mat3 turn = mat3(inTurn.x, 0.0, -inTurn.y, 0.0, 1.0, 0.0, inTurn.y, 0.0, inTurn.x);
    vec3 position = turn * inPosition * inPlace.w + inPlace.xyz;
    shade.rgb *= inTurn.z;
#else
#ifdef PLACED
    mat4 place = inModel;
#else
    mat4 place = model;
#endif
#ifdef SKINNED
    place *= bones[inBones.x] * inWeights.x + bones[inBones.y] * inWeights.y
           + bones[inBones.z] * inWeights.z + bones[inBones.w] * inWeights.w;
#endif
    vec3 position = (place * vec4(inPosition, 1.0)).xyz;
    mat3 turn = mat3(cross(place[1].xyz, place[2].xyz), cross(place[2].xyz, place[0].xyz),
                     cross(place[0].xyz, place[1].xyz));
    turn *= sign(dot(turn[0], place[0].xyz));
#endif
    gl_Position = viewProjection * vec4(position, 1.0);
#ifndef DEPTH_ONLY
    world = position;
    normal = turn * inNormal;
    color = shade;
    uv = inUv;
#ifdef JOINED
    slotGlow = slots[inSlot].glow;
    slotLook = slots[inSlot].look.xy;
#endif
#endif
}
#elif defined(DEPTH_ONLY)
void main() {}
#else
#ifdef JOINED
#define glow slotGlow
#define unlit slotLook.x
#define rim slotLook.y
#else
uniform vec4 glow;  // w: how much of the surface is its own light
uniform float unlit;
uniform float rim;
#endif
uniform float cutoff;
uniform sampler2D picture;

void main() {
    vec4 surface = color;
#ifdef TEXTURED
    vec4 texel = texture(picture, uv);
    surface *= vec4(texel.rgb / max(texel.a, 0.004), cutoff > 0.0 ? 1.0 : texel.a);
    if (texel.a < cutoff) discard;
#endif
    vec3 outward = normalize(gl_FrontFacing ? normal : -normal);
    float edge = 1.0 - abs(dot(outward, normalize(eye.xyz - world)));
    vec3 shaded = mix(Lit(surface.rgb, world, outward), surface.rgb, unlit) * (1.0 - glow.w) + glow.rgb;
    shaded += horizon.rgb * (edge * edge * edge * rim);
    result = vec4(Fogged(shaded, world) * surface.a, surface.a);
}
#endif
)";

// A patch that reaches past the field is pressed onto the last column or row: first column 96 plus
// grid column 8 at step 4 is 128, which becomes 120 if that is the last, so the triangles beyond
// shrink to nothing. The slope compares heights one step to each side, hence 2 * step as its
// upward part. `facet` is one value for a whole triangle; on the skirt it is -1, which makes the
// fragment stage keep the smooth slope there, as the skirt's own upright face would show as a dark
// or bright seam. Elsewhere the triangle's face makes up three quarters of the normal.
const std::string_view ground = R"(
uniform vec3 origin;
uniform vec4 cell;  // The size of one in x and z, then the last column and row.
#ifndef DEPTH_ONLY
varying vec3 world;
varying vec3 slope;
flat varying float facet;
#endif

#ifdef VERTEX
layout(location = 0) in vec3 inGrid;   // column, row, 1 on the skirt that hides cracks between patches
layout(location = 6) in vec4 inPatch;  // first column, first row, step, skirt depth
uniform highp sampler2D heights;

float Height(vec2 at) { return texelFetch(heights, ivec2(clamp(at, vec2(0.0), cell.zw)), 0).r; }

void main() {
    vec2 at = min(inPatch.xy + inGrid.xy * inPatch.z, cell.zw);
    vec3 position = vec3(origin.x + at.x * cell.x, Height(at) - inGrid.z * inPatch.w, origin.z + at.y * cell.y);
    gl_Position = viewProjection * vec4(position, 1.0);
#ifndef DEPTH_ONLY
    vec2 reach = vec2(inPatch.z, 0.0);
    world = position;
    slope = normalize(vec3((Height(at - reach) - Height(at + reach)) / cell.x, 2.0 * inPatch.z,
                           (Height(at - reach.yx) - Height(at + reach.yx)) / cell.y));
    facet = inGrid.z > 0.0 ? -1.0 : fract(sin(dot(at, vec2(12.9898, 78.233))) * 43758.5453);
#endif
}
#elif defined(DEPTH_ONLY)
void main() {}
#else
uniform sampler2D picture;

void main() {
    vec3 face = normalize(cross(dFdy(world), dFdx(world)));
    vec3 normal = normalize(mix(slope, face, facet < 0.0 ? 0.0 : 0.75));
    // The picture is coarse from close by: grain gives it ragged edges and a surface.
    vec3 grain = texture(noise, world.xz * 0.23).rgb - 0.5;
    vec3 albedo = texture(picture, (world.xz + grain.gb * 1.5 - origin.xz) / (cell.xy * cell.zw)).rgb;
    float patches = textureLod(noise, world.xz * 0.011, 0.0).r - 0.5;
    albedo *= 1.0 + patches * vec3(0.30, 0.18, 0.02) + (abs(facet) - 0.5) * 0.06 + (smoothstep(0.03, 0.08, abs(grain.r)) * sign(grain.r)) * 0.022;
    result = vec4(Fogged(Lit(albedo, world, normal), world), 1.0);
}
#endif
)";

// Needs no vertex buffer: vertex numbers 0 to 3 become the corners of a unit square, which `model`
// spreads out. Outside the bed's picture, depth grows by 300 for each picture's width, so water
// past the edge soon looks deep instead of repeating the shore. A depth of 2 gives a murk of 1 -
// exp(-0.9), about 0.59. The normal's upward part grows with distance to calm far ripples, and the
// mirrored ray is folded upwards so that it meets sky. Foam is full below a lap of 0.10 and gone
// by 0.17; the last smoothstep of alpha clears the water where the bed rises above it.
const std::string_view water = R"(
varying vec3 world;

#ifdef VERTEX
uniform mat4 model;

void main() {
    world = (model * vec4(float(gl_VertexID & 1) - 0.5, 0.0, float(gl_VertexID >> 1) - 0.5, 1.0)).xyz;
    gl_Position = viewProjection * vec4(world, 1.0);
}
#else
uniform sampler2D picture;  // The height of the bed.
uniform vec4 pictureMapping;
uniform float bedLevel;
uniform vec3 shallow;
uniform vec3 deep;

void main() {
    float time = eye.w;
    vec2 bed = world.xz * pictureMapping.xy + pictureMapping.zw;
    float beyond = length(max(abs(bed - 0.5) - 0.5, 0.0));
    float depth = world.y - bedLevel - textureLod(picture, bed, 0.0).r + beyond * 300.0;

    vec3 ray = world - eye.xyz;
    float range = length(ray);
    ray /= range;
    vec3 ripples = texture(noise, world.xz * 0.043 + time * vec2(0.012, 0.007)).rgb
                 + texture(noise, world.zx * 0.081 - time * vec2(0.010, 0.016)).rgb - 1.0;
    vec3 normal = normalize(vec3(ripples.g, 2.6 + range * 0.02, ripples.b));
    vec3 mirrored = reflect(ray, normal);
    mirrored.y = abs(mirrored.y);

    float sunlit = Sunlit(world, vec3(0.0, 1.0, 0.0));
    vec3 light = sqrt(skyLight.rgb + sunLight.rgb * toSun.y * (0.4 + 0.6 * sunlit));
    float murk = 1.0 - exp(-max(depth, 0.0) * 0.45);
    float grazing = 1.0 - abs(dot(ray, normal));
    grazing *= grazing;
    vec3 color = mix(mix(shallow, deep, murk) * light, SkyColor(mirrored), 0.08 + 0.55 * grazing * grazing);
    color += smoothstep(0.26, 0.32, ripples.r) * 0.05 * light;
    color += sunLight.rgb * smoothstep(0.992, 0.998, dot(mirrored, toSun.xyz)) * sunlit * 0.7;

    float lap = depth + ripples.r * 0.3 + 0.05 * sin(time * 1.3 + world.x * 0.21 + world.z * 0.17);
    float foam = 1.0 - smoothstep(0.10, 0.17, lap);
    color = mix(color, light * 0.97, foam * 0.8);
    float alpha = max(min(0.42 + murk * 0.75 + grazing * 0.2, 1.0), foam * 0.8) * smoothstep(-0.02, 0.05, depth);
    result = vec4(Fogged(color, world) * alpha, alpha);
}
#endif
)";

// The corners lie at depth 1, the far plane, so the depth test must let equal depths through for
// the sky to show where the depth buffer is still clear. The ray is normalized for each pixel,
// because only the unnormalized one interpolates correctly across the screen. Clouds lie on a flat
// layer; the added 0.22 keeps its coordinates finite at the horizon, and cover fades to nothing as
// `direction.y` falls from 0.20 to 0.02. A cloud cover of 0 puts the threshold at 0.72 and a cover
// of 1 at 0.30. The second sample, taken towards the sun, darkens cloud that has more cloud on
// that side.
const std::string_view sky = R"(
varying vec3 ray;

#ifdef VERTEX
uniform mat4 model;  // From the screen to a direction.

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    ray = mat3(model) * vec3(corner, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
#else
float Cloud(vec2 at) {
    return textureLod(noise, at, 0.0).r * 0.78 + textureLod(noise, at * 3.1 + 0.37, 0.0).r * 0.22;
}

void main() {
    vec3 direction = normalize(ray);
    float towards = max(dot(direction, toSun.xyz), 0.0);
    vec3 color = SkyColor(direction);
    color += sunLight.rgb * (pow(towards, 90.0) * 0.3 + smoothstep(0.9990, 0.9994, towards));

    vec2 at = direction.xz / (abs(direction.y) + 0.22) * 0.17 + eye.w * vec2(0.0011, 0.0004);
    float density = Cloud(at);
    float threshold = 0.72 - zenith.w * 0.42;
    float cover = smoothstep(threshold, threshold + 0.07, density) * smoothstep(0.02, 0.20, direction.y);
    float shade = clamp((Cloud(at + toSun.xz * 0.012) - threshold) * 4.5, 0.0, 1.0);
    vec3 bright = min(sqrt(skyLight.rgb + sunLight.rgb * 0.8), 1.0);
    vec3 cloud = mix(bright, mix(zenith.rgb, horizon.rgb, 0.72), shade * 0.8);
    result = vec4(mix(color, cloud, cover * 0.92), 1.0);
}
#endif
)";

// Here `model` leads straight to clip space; the frame's view is not applied. The vertex colour is
// premultiplied in the vertex stage, so the picture must be premultiplied as well for their
// product to blend correctly. With `style.y` at 1, a colour of (1, 0.5, 0) at alpha 0.5 becomes
// (0.5, 0.25, 0, 0.5); with it at 0 the alpha is 0 and, under premultiplied blending, the colour
// is simply added to what is behind. A `style.x` of 1 turns a v of 0.25 into 0.75. The bias of
// -0.4 favours a sharper mip level.
const std::string_view unlit = R"(
varying vec2 uv;
varying vec4 color;

#ifdef VERTEX
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec2 inUv;
uniform mat4 model;
uniform vec2 style;  // 1 for a texture stored bottom row first; how much it hides of what is behind

void main() {
    uv = vec2(inUv.x, mix(inUv.y, 1.0 - inUv.y, style.x));
    color = vec4(inColor.rgb, style.y) * clamp(inColor.a, 0.0, 1.0);
    gl_Position = model * vec4(inPosition, 1.0);
}
#else
uniform sampler2D picture;

void main() { result = texture(picture, uv, -0.4) * color; }
#endif
)";

}  // namespace engine::shaders
