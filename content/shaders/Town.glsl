// Vertex colours lit at the vertices. With GLOW, vertex alpha is how much the surface shines at night.
#pragma keywords GLOW TEXTURE
#include "shaders/Common.glsl"

VARYING vec4 litAndDepth;
#ifdef TEXTURE
VARYING vec2 uv;
#endif

#ifdef VERTEX
uniform vec4 _Color;
void main() {
    vec3 normal = WorldNormal();
    vec3 lit = inColor.rgb * _Color.rgb * (AmbientLight(normal) + _SunColor * SunShare(normal));
#ifdef GLOW
    lit += LampLight * inColor.a * _EmissionBrightness;
#endif
#ifdef TEXTURE
    uv = inUv;
#endif
    gl_Position = _ViewProjection * vec4(WorldPosition(), 1.0);
    litAndDepth = vec4(lit, gl_Position.w);
}
#else
uniform sampler2D _MainTex;
void main() {
    vec3 color = litAndDepth.rgb;
#ifdef TEXTURE
    color *= texture(_MainTex, uv).rgb;
#endif
    outColor = vec4(mix(color, _FogColor, FogShare(litAndDepth.w)), 1.0);
}
#endif
