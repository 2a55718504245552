// Vertex colours with drifting ripples and glints.
#include "shaders/Common.glsl"

VARYING vec3 lit;
VARYING vec3 placeAndDepth;

#ifdef VERTEX
uniform vec4 _Color;
void main() {
    vec3 world = WorldPosition();
    lit = inColor.rgb * _Color.rgb * (Ambient() + _SunColor * SunShare(vec3(0.0, 1.0, 0.0)));
    gl_Position = _ViewProjection * vec4(world, 1.0);
    placeAndDepth = vec3(world.xz, gl_Position.w);
}
#else
// A smooth wave from 0 to 1 with a period of 1, much cheaper than a sine in software.
vec3 Waves(vec3 phase) {
    vec3 ramp = abs(fract(phase) * 2.0 - 1.0);
    return ramp * ramp * (3.0 - 2.0 * ramp);
}

void main() {
    vec2 p = placeAndDepth.xy;
    vec3 swell = Waves(vec3(dot(p, vec2(0.043, 0.071)), dot(p, vec2(-0.083, 0.052)), dot(p, vec2(0.019, -0.13))) + _Time * vec3(0.05, 0.04, 0.03));
    vec3 ripple = Waves(vec3(dot(p, vec2(0.41, 0.07)), dot(p, vec2(0.29, -0.16)), dot(p, vec2(0.05, 0.19))) + swell * 0.7 + _Time * vec3(0.25, 0.19, 0.07));
    float glint = smoothstep(0.8, 0.95, ripple.x * ripple.y * ripple.z);
    vec3 color = lit * (0.93 + 0.04 * (swell.x + swell.y + ripple.x)) + (Ambient() + _SunColor) * (glint * 0.25);
    outColor = vec4(mix(color, _FogColor, FogShare(placeAndDepth.z)), 1.0);
}
#endif
