// What the renderer publishes, and the light and fog that surfaces share.
#pragma keywords SIMPLE_NIGHT
uniform mat4 _ViewProjection;
uniform vec3 _CameraPosition;
uniform float _Time;
uniform vec3 _SunDirection; // Towards the sun
uniform vec3 _SunColor;
uniform float _ShadowStrength;
uniform vec3 _Ambient;
uniform vec3 _FogColor;
uniform vec3 _Fog; // Density; where the fog before the far plane starts; 1 / its depth
uniform float _EmissionBrightness;
uniform vec2 _NightLightForceMultiplier;

const vec3 LampLight = vec3(1.0, 0.8, 0.5);

// At night the ambient light is raised, for the night effect to take down again. Without that effect, do it here.
vec3 Ambient() {
#ifdef SIMPLE_NIGHT
    return _Ambient;
#else
    return _Ambient * (1.0 - 1.1 * _NightLightForceMultiplier.x);
#endif
}

// Faces that look up get the sky's light, those that look down less.
vec3 AmbientLight(vec3 normal) { return Ambient() * (0.88 + 0.12 * normal.y); }

// Wraps a little way round, so that flat faces in the shade still differ.
float SunShare(vec3 normal) { return clamp(dot(normal, _SunDirection) * 0.85 + 0.15, 0.0, 1.0); }

float FogShare(float depth) {
    float haze = depth * _Fog.x;
    return min(max(haze * haze, (depth - _Fog.y) * _Fog.z), 1.0);
}

#ifdef SHADOWS
VARYING vec3 shadowPoint;
#ifdef VERTEX
uniform mat4 _ShadowMatrix;
void PassShadowPoint(vec3 world) { shadowPoint = (_ShadowMatrix * vec4(world, 1.0)).xyz; }
#else
uniform sampler2DShadow _ShadowMap;
float SunVisibility() { return texture(_ShadowMap, vec3(shadowPoint.xy, min(shadowPoint.z, 0.999))); }
#endif
#else
void PassShadowPoint(vec3 world) {}
float SunVisibility() { return 1.0; }
#endif
