/*
 * Holds vertex and fragment shader pairs for lit meshes, flat quads, instanced particles and
 * full-screen effect passes, as constant strings to be compiled at run time. Each string starts
 * with its version directive straight after the opening parenthesis, because GLSL ES 3.00 accepts
 * nothing before it, not even a line break. Within a pair, the outputs of the first stage must
 * match the inputs of the second by name and type. A uniform declared in both stages, such as
 * uViewport or uTime, must also match in precision, so those fragment shaders use highp. The
 * attribute locations are a contract with the C++ vertex setup.
 */
#pragma once
// The GLSL ES 3.00 sources of the renderer's programs.

namespace frontend::glsl {

// Meshes: every material shader the game names is one of the surface program's modes.
inline const char* const kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy scale, zw offset of _MainTex
uniform float uTime;
uniform float uDistort;     // 0: still; the distorting shader's wobble otherwise
uniform vec3 uBoxScale;     // a box's size: its faces repeat the texture once every 2 m
uniform int uBoxTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vObjectUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    world.xyz += normalize(vNormal + vec3(1e-5)) * uDistort *
                 sin(uTime * 3.0 + world.y * 5.0 + world.x * 2.0) * 0.04;
    vWorld = world.xyz;
    vec2 tiles = vec2(1.0);
    if (uBoxTiling != 0) {
        vec3 an = abs(aNormal);
        tiles = an.x > 0.5 ? uBoxScale.yz : an.y > 0.5 ? uBoxScale.zx : uBoxScale.xy;
        tiles = max(tiles * 0.5, vec2(1.0));
    }
    vUv = aUv * tiles * uUvTransform.xy + uUvTransform.zw;
    vObjectUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// uMode 0: unlit; 1: diffuse; 2: diffuse lighting itself ("Self-Illumin/Diffuse").
// Lights: position.w 0 directional (xyz: towards the light), 1 point, 2 spot; colour.rgb is
// colour times intensity, colour.a the range; spot.xyz the spot's direction, spot.w the cosine
// of half its angle.
inline const char* const kSurfaceFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vObjectUv;
uniform int uMode;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightSpot[8];
uniform sampler2D uIllumTex;
uniform float uEmission;
uniform int uDissolve;
uniform sampler2D uDissolveTex;
uniform vec2 uDissolveOffset;
uniform float uDissolvePower;
uniform vec4 uRimColor;
uniform float uRimThickness;
uniform float uDistort;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor;
    vec3 rim = vec3(0.0);
    if (uDissolve != 0) {
        // The surface burns away where the pattern is below the cut; the power falls from 1
        // (whole) and is gone at 0 and below.
        float n = texture(uDissolveTex, vObjectUv + uDissolveOffset).r;
        float cut = 1.0 - uDissolvePower;
        if (n < cut) discard;
        float band = abs(uRimThickness) + 0.02;
        if (n < cut + band) rim = uRimColor.rgb * 2.0;
    }
    if (uDistort > 0.0) {
        float s = sin(uTime * 7.0 + vWorld.y * 13.0) * 0.5 + 0.5;
        albedo.rgb = mix(albedo.rgb, albedo.gbr, 0.35 * s * uDistort);
    }
    if (uMode == 0) { fragColor = vec4(albedo.rgb + rim, albedo.a); return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = vec3(uAmbient);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight;
        float falloff = 1.0;
        if (uLightPosition[i].w == 0.0) {
            toLight = uLightPosition[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            float k = clamp(1.0 - dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            falloff = k * k;
            if (uLightPosition[i].w == 2.0) {
                float c = dot(-toLight, uLightSpot[i].xyz);
                falloff *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), c);
            }
        }
        light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * falloff;
    }
    vec3 c = albedo.rgb * light;
    if (uMode == 2) c += albedo.rgb * texture(uIllumTex, vUv).a * max(uEmission, 1.0);
    fragColor = vec4(c + rim, albedo.a);
}
)";

// Screen and world quads: UI images and texts, the overlay, 3D text. Positions go through
// uTransform; vLocal is the place in the quad (0..1, y up) a fill is measured in.
inline const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
uniform mat4 uTransform;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// uSource 0: the texture's colours; 1: the font atlas (coverage in red). uFill: 0 none,
// 3 Radial90, 4 Radial180, 5 Radial360 (Horizontal and Vertical fills arrive cut already).
inline const char* const kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uSource;
uniform int uFill;
uniform int uFillOrigin;
uniform float uFillAmount;
uniform int uClockwise;
uniform int uRound;  // a soft disc (the touch controls' pads)
out vec4 fragColor;
const float PI = 3.14159265;
// The angle, 0..1 of the sweep, of p around c starting at direction `from`.
float Sweep(vec2 p, vec2 c, float from, float span, bool clockwise) {
    vec2 d = p - c;
    float a = atan(d.y, d.x) - from;
    if (clockwise) a = -a;
    a = mod(a + 4.0 * PI, 2.0 * PI);
    return a / span;
}
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = uSource == 1 ? vec4(uColor.rgb, uColor.a * t.r) : t * uColor;
    bool cw = uClockwise != 0;
    if (uFill == 5) {
        float from = float(uFillOrigin) * 0.5 * PI - 0.5 * PI;  // bottom, right, top, left
        if (Sweep(vLocal, vec2(0.5), from, 2.0 * PI, cw) > uFillAmount) discard;
    } else if (uFill == 4) {
        vec2 centre = uFillOrigin == 0 ? vec2(0.5, 0.0) : uFillOrigin == 1 ? vec2(0.0, 0.5)
                    : uFillOrigin == 2 ? vec2(0.5, 1.0) : vec2(1.0, 0.5);
        float from = uFillOrigin == 0 ? PI : uFillOrigin == 1 ? 0.5 * PI
                   : uFillOrigin == 2 ? 0.0 : -0.5 * PI;
        if (!cw) from += PI;
        if (Sweep(vLocal, centre, from, PI, cw) > uFillAmount) discard;
    } else if (uFill == 3) {
        vec2 centre = uFillOrigin == 0 ? vec2(0.0) : uFillOrigin == 1 ? vec2(0.0, 1.0)
                    : uFillOrigin == 2 ? vec2(1.0) : vec2(1.0, 0.0);
        float from = uFillOrigin == 0 ? 0.5 * PI : uFillOrigin == 1 ? 0.0
                   : uFillOrigin == 2 ? -0.5 * PI : PI;
        if (!cw) from -= 0.5 * PI;
        if (Sweep(vLocal, centre, from, 0.5 * PI, cw) > uFillAmount) discard;
    }
    if (uRound != 0) {
        float r = length(vLocal - vec2(0.5)) * 2.0;
        c.a *= smoothstep(1.0, 0.9, r) * mix(0.5, 1.0, smoothstep(0.75, 0.9, r));
    }
    fragColor = c;
}
)";

// Particles: one camera-facing quad per particle, instanced.
inline const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vLocal = aCorner;
    vColor = aColor;
    vec3 p = aCentreSize.xyz + (uRight * (aCorner.x - 0.5) + uUp * (aCorner.y - 0.5)) *
             aCentreSize.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";
// Fades each quad into a soft round dot. r is 0 at the centre, 1 at the middle of an edge and
// about 1.41 in a corner. The particle's alpha is kept in full up to r = 0.3 and falls smoothly to
// 0 at r = 1: at r = 0.65, halfway between, half of it is left. Corners are therefore fully
// transparent and the square outline does not show. The colour is not multiplied by alpha, so the
// fade depends on blending that weights by source alpha. No uniform is shared with the vertex
// stage, so mediump here causes no mismatch.
inline const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vLocal - vec2(0.5)) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.3, 1.0, r)));
}
)";

// Full-screen passes of the camera filters and image effects.
inline const char* const kPassVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec4 uViewport;  // the camera's part of the target, 0..1
out vec2 vUv;
void main() {
    vUv = uViewport.xy + aPosition * uViewport.zw;
    gl_Position = vec4(aPosition * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uEffect: 0 copy, 1 night vision, 2 video tape, 3 picture noise, 4 colour glow,
// 5 bright pass, 6 blur step (offsets of uSpread texels), 7 add uSecond times uIntensity.
inline const char* const kPassFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uSecond;
uniform vec2 uTexel;
uniform int uEffect;
uniform float uTime;
uniform vec4 uTint;
uniform float uA;
uniform float uB;
uniform float uIntensity;
uniform float uSpread;
uniform vec4 uViewport;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec4 Soft(vec2 uv, float r) {
    vec4 s = vec4(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) s += texture(uSource, uv + vec2(x, y) * uTexel * r);
    return s / 9.0;
}
void main() {
    vec4 c = texture(uSource, vUv);
    vec2 local = (vUv - uViewport.xy) / uViewport.zw;
    if (uEffect == 1) {
        // Night vision: the picture's brightness in the tint, brightened, grainy, vignetted.
        float l = Luma(c.rgb) * uA + 0.04;
        l += (Hash(vUv * 640.0 + uTime) - 0.5) * 0.08;
        float v = 1.0 - uB * smoothstep(0.25, 0.75, length(local - 0.5) * 1.2);
        fragColor = vec4(uTint.rgb * l * v, 1.0);
    } else if (uEffect == 2) {
        // Video tape: lines that jitter sideways, colours bleeding apart, scan lines.
        float line = floor(local.y * 240.0);
        float jitter = (Hash(vec2(line, floor(uTime * 30.0))) - 0.5) * uB * 0.006;
        jitter += sin(local.y * 40.0 + uTime * 5.0) * uB * 0.002;
        vec2 uv = vUv + vec2(jitter, 0.0);
        float bleed = 0.003 * uA;
        vec3 t = vec3(texture(uSource, uv + vec2(bleed, 0.0)).r, texture(uSource, uv).g,
                      texture(uSource, uv - vec2(bleed, 0.0)).b);
        float scan = 1.0 - 0.18 * uA * step(0.5, fract(gl_FragCoord.y * 0.5));
        vec3 tape = t * scan * vec3(1.02, 0.98, 1.04);
        fragColor = vec4(mix(c.rgb, tape, clamp(uA, 0.0, 1.0)), 1.0);
    } else if (uEffect == 3) {
        // Picture noise: grain everywhere, now and then a bright scratch down the picture.
        float g = (Hash(floor(gl_FragCoord.xy) + fract(uTime) * 97.0) - 0.5) * uA * 0.5;
        float sx = Hash(vec2(floor(uTime * 12.0), 3.0));
        float scratch = step(abs(local.x - sx), 0.0015) * step(0.6, Hash(vec2(sx, 1.0))) * uB;
        fragColor = vec4(c.rgb + g + scratch, 1.0);
    } else if (uEffect == 4) {
        // Colour glow: a soft tinted copy of the picture over it.
        vec4 s = Soft(vUv, 3.0);
        fragColor = vec4(c.rgb + s.rgb * uTint.rgb * uIntensity, 1.0);
    } else if (uEffect == 5) {
        fragColor = vec4(max(c.rgb - uA, 0.0), 1.0);
    } else if (uEffect == 6) {
        vec2 o = uTexel * (uSpread + 0.5);
        fragColor = (texture(uSource, vUv + vec2(o.x, o.y)) + texture(uSource, vUv + vec2(-o.x, o.y)) +
                     texture(uSource, vUv + vec2(o.x, -o.y)) + texture(uSource, vUv - o)) * 0.25;
    } else if (uEffect == 7) {
        fragColor = vec4(texture(uSecond, vUv).rgb + c.rgb * uIntensity, 1.0);
    } else {
        fragColor = c;
    }
}
)";

}  // namespace frontend::glsl
