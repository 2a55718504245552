// Vertex colours under one lightmap laid over the town: red is sun, green the light of street lamps, blue open sky.
#pragma keywords CUSTOM_LIGHTMAPS SHADOWS TEXTURE
#include "shaders/Common.glsl"

VARYING vec4 albedoAndSun;
VARYING vec3 lightmapUvAndDepth;
#ifdef TEXTURE
VARYING vec2 uv;
#endif

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _LightmapST;
void main() {
    vec3 world = WorldPosition();
    albedoAndSun = vec4(inColor.rgb * _Color.rgb, SunShare(WorldNormal()));
#ifdef TEXTURE
    uv = inUv;
#endif
    PassShadowPoint(world);
    gl_Position = _ViewProjection * vec4(world, 1.0);
    lightmapUvAndDepth = vec3(world.xz * _LightmapST.xy + _LightmapST.zw, gl_Position.w);
}
#else
uniform sampler2D _MainTex;
uniform sampler2D _Lightmap;
void main() {
    vec3 albedo = albedoAndSun.rgb;
#ifdef TEXTURE
    albedo *= texture(_MainTex, uv).rgb;
#endif
#ifdef CUSTOM_LIGHTMAPS
    vec3 baked = textureLod(_Lightmap, lightmapUvAndDepth.xy, 0.0).rgb;
#else
    vec3 baked = vec3(1.0, 0.0, 1.0);
#endif
    float sun = albedoAndSun.a * mix(1.0, min(baked.r, SunVisibility()), _ShadowStrength);
    vec3 light = mix(Ambient() * baked.b + _SunColor * sun, LampLight * 1.15 + 0.05, baked.g * _EmissionBrightness);
    outColor = vec4(mix(albedo * light, _FogColor, FogShare(lightmapUvAndDepth.z)), 1.0);
}
#endif
