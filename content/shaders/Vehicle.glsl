// Paint, glass and trim. The mask's red takes _Color and its green _SecondColor; vertex alpha is gloss.
#include "shaders/Common.glsl"

VARYING vec4 lightAndFog;
VARYING vec4 colorAndGloss;
VARYING vec4 reflectedAndFresnel;
VARYING vec3 uvAndDirt;

#ifdef VERTEX
uniform mat4 _LampPlaces; // Each column: a position and 1 / range
uniform mat4 _LampColors;
uniform float _Dirtiness;
void main() {
    vec3 world = WorldPosition();
    vec3 normal = WorldNormal();
    vec3 view = normalize(world - _CameraPosition);

    vec3 light = AmbientLight(normal) + _SunColor * SunShare(normal);
    for (int i = 0; i < 4; ++i) {
        vec3 toLamp = _LampPlaces[i].xyz - world;
        float distance = max(length(toLamp), 0.01);
        light += _LampColors[i].rgb * max(1.0 - distance * _LampPlaces[i].w, 0.0) * (0.6 + 0.4 * dot(normal, toLamp) / distance);
    }

    // Dirt gathers low on the body, in patches.
    float patches = 0.5 + 0.5 * sin(inPosition.x * 9.0 + inPosition.z * 5.0) * sin(inPosition.z * 7.0 - inPosition.y * 11.0);
    float dirt = _Dirtiness * clamp(0.75 - 0.4 * inPosition.y + 0.35 * patches, 0.0, 0.9);
    float grazing = 1.0 - abs(dot(view, normal));

    gl_Position = _ViewProjection * vec4(world, 1.0);
    lightAndFog = vec4(light, FogShare(gl_Position.w));
    colorAndGloss = vec4(inColor.rgb, inColor.a * (1.0 - dirt));
    reflectedAndFresnel = vec4(reflect(view, normal), 0.1 + 0.4 * grazing * grazing * grazing);
    uvAndDirt = vec3(inUv, dirt);
}
#else
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform samplerCube _EnvironmentMap;
uniform vec4 _Color;
uniform vec4 _SecondColor;
uniform mat4 _Rotation;
uniform float _VehicleReflectionBrightness;
void main() {
    vec2 mask = texture(_MaskTex, uvAndDirt.xy).rg;
    vec3 paint = mix(mix(texture(_MainTex, uvAndDirt.xy).rgb, _Color.rgb, mask.r), _SecondColor.rgb, mask.g);
    vec3 color = mix(colorAndGloss.rgb * paint, vec3(0.33, 0.27, 0.2), uvAndDirt.z) * lightAndFog.rgb;

    vec3 reflected = normalize(reflectedAndFresnel.xyz);
    vec3 surroundings = texture(_EnvironmentMap, mat3(_Rotation) * reflected).rgb * _VehicleReflectionBrightness;
    color = mix(color, surroundings, colorAndGloss.a * reflectedAndFresnel.w);
    color += _SunColor * colorAndGloss.a * 0.6 * pow(max(dot(reflected, _SunDirection), 0.0), 40.0);
    outColor = vec4(mix(color, _FogColor, lightAndFog.a), 1.0);
}
#endif
