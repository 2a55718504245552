// The camera's image effects. SMOOTH_EDGES stands in for multisampling on a device that has none.
#pragma passes Blur Threshold Composite
#pragma keywords BLOOM_ON NIGHT_ON SMOOTH_EDGES

VARYING vec2 uv;

#ifdef VERTEX
void main() {
    uv = FullScreenUv();
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform sampler2D _NightTex;
uniform vec4 _OffsetsA;
uniform vec4 _OffsetsB;
uniform vec2 _BloomThresholdIntensity;
uniform vec2 _NightLightForceMultiplier;
uniform vec2 _TexelSize;

vec3 Source(vec2 offset) { return textureLod(_MainTex, uv + offset, 0.0).rgb; }

vec3 FourTaps() { return (Source(_OffsetsA.xy) + Source(_OffsetsA.zw) + Source(_OffsetsB.xy) + Source(_OffsetsB.zw)) * 0.25; }

// Averages the pixel's four corners, then blends along the edge that they reveal.
vec3 SmoothedSource() {
    const vec3 Luma = vec3(0.3, 0.59, 0.11);
    vec2 half1 = _TexelSize * 0.5;
    vec2 half2 = vec2(half1.x, -half1.y);
    float rising = dot(Source(half1) - Source(-half1), Luma);
    float falling = dot(Source(half2) - Source(-half2), Luma);
    vec2 along = vec2(falling - rising, rising + falling);
    along *= _TexelSize * 0.75 / max(length(along), 0.06);
    return (Source(along) + Source(-along)) * 0.5;
}

void main() {
#if defined(PASS_Blur)
    vec3 color = FourTaps();
#elif defined(PASS_Threshold)
    vec3 color = max(FourTaps() - _BloomThresholdIntensity.x, 0.0) * _BloomThresholdIntensity.y;
#else
#ifdef SMOOTH_EDGES
    vec3 color = SmoothedSource();
#else
    vec3 color = Source(vec2(0.0));
#endif
#ifdef NIGHT_ON
    vec3 light = mix(vec3(1.0), textureLod(_NightTex, uv, 0.0).rgb * _NightLightForceMultiplier.y, _NightLightForceMultiplier.x);
    // What is still bright at night shines by itself, like a window, and is left as it is.
    color *= mix(light, vec3(1.0), clamp(color.r * 2.5 - 1.4, 0.0, 1.0));
#endif
#ifdef BLOOM_ON
    color += textureLod(_BloomTex, uv, 0.0).rgb;
#endif
#endif
    outColor = vec4(color, 1.0);
}
#endif
