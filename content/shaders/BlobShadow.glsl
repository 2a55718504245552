// A soft dark box over a quad's uv, or with DISC a round blot. The alpha of _Color is its opacity.
#pragma keywords DISC
#include "shaders/Common.glsl"

VARYING vec3 placeAndOpacity;

#ifdef VERTEX
uniform vec4 _Color;
void main() {
    gl_Position = _ViewProjection * vec4(WorldPosition(), 1.0);
    placeAndOpacity = vec3(inUv * 2.0 - 1.0, _Color.a * 0.6 * (1.0 - FogShare(gl_Position.w)));
}
#else
void main() {
    const float Rim = 0.45;
#ifdef DISC
    float outside = max(length(placeAndOpacity.xy) - (1.0 - Rim), 0.0);
#else
    float outside = length(max(abs(placeAndOpacity.xy) - (1.0 - Rim), 0.0));
#endif
    outColor = vec4(0.03, 0.04, 0.08, placeAndOpacity.z * smoothstep(0.0, Rim, Rim - outside));
}
#endif
