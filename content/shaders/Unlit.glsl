// Vertex colour times _Color times _MainTex, or times a shape worked out from the uv: a soft DISC, a soft rounded BOX, or
// a tyre's TREAD. With LIT it dims with the scene's light, as smoke should. With FADE it vanishes in fog instead of
// taking the fog's colour. With GLOW it brightens by _EmissionBrightness, which a renderer's own values set.
#pragma passes Main Emission
#pragma keywords DISC BOX TREAD LIT FADE GLOW
#include "shaders/Common.glsl"

VARYING vec4 color;
VARYING vec3 uvAndDepth;

#ifdef VERTEX
uniform vec4 _Color;
void main() {
    color = inColor * _Color;
#ifdef LIT
    color.rgb *= Ambient() + _SunColor * 0.7;
#endif
#ifdef GLOW
    color.rgb *= 1.0 + _EmissionBrightness;
#endif
    gl_Position = _ViewProjection * vec4(WorldPosition(), 1.0);
    uvAndDepth = vec3(inUv, gl_Position.w);
}
#else
uniform sampler2D _MainTex;
uniform float _Softness; // The share of a shape that is its fading rim
void main() {
    vec4 result = color;
    vec2 fromMiddle = uvAndDepth.xy * 2.0 - 1.0;
#if defined(DISC)
    result.a *= smoothstep(0.0, _Softness, 1.0 - length(fromMiddle));
#elif defined(BOX)
    result.a *= smoothstep(0.0, _Softness, _Softness - length(max(abs(fromMiddle) - (1.0 - _Softness), 0.0)));
#elif defined(TREAD)
    float across = abs(fract(uvAndDepth.x) * 2.0 - 1.0);
    result.a *= smoothstep(0.0, _Softness, 1.0 - across) * (0.85 + 0.15 * cos(across * 9.0));
#else
    result *= texture(_MainTex, uvAndDepth.xy);
#endif

#ifdef FADE
    result.a *= 1.0 - FogShare(uvAndDepth.z);
#else
    result.rgb = mix(result.rgb, _FogColor, FogShare(uvAndDepth.z));
#endif
#ifdef PASS_Emission
    result.rgb *= 0.8;
#endif
    outColor = result;
}
#endif
