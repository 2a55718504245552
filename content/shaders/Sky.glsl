// The fog's colour at the horizon, deepening upwards, with the sun's glow.
#include "shaders/Common.glsl"

VARYING vec3 ray;

#ifdef VERTEX
uniform mat4 _ClipToDirection;
void main() {
    vec2 clip = FullScreenUv() * 2.0 - 1.0;
    ray = mat3(_ClipToDirection) * vec3(clip, 1.0);
    gl_Position = vec4(clip, 1.0, 1.0);
}
#else
uniform vec4 _ZenithTint;
void main() {
    vec3 direction = normalize(ray);
    float height = sqrt(clamp(direction.y * 1.6, 0.0, 1.0));
    float glow = max(dot(direction, _SunDirection), 0.0);
    glow *= glow * glow * glow;
    vec3 sun = _SunColor * (glow * glow * 0.4 + smoothstep(0.994, 0.997, glow));
    outColor = vec4(_FogColor * mix(vec3(1.0), _ZenithTint.rgb, height) + sun * height, 1.0);
}
#endif
