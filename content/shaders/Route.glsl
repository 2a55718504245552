// The route, with a band of _SecondColor that runs along it. A RIBBON is widened by _Width along its normals, and shows only
// between _Start and _End. Without that keyword it is an arrow on the road, whose two sets of uv are the other way round.
#pragma keywords RIBBON
#include "shaders/Common.glsl"

VARYING vec4 place; // The side, metres along, the share of the route, and depth

#ifdef VERTEX
uniform float _Width;
void main() {
#ifdef RIBBON
    gl_Position = _ViewProjection * vec4(WorldPosition() + inNormal * _Width, 1.0);
    place = vec4(inUv, inUv2.y, 0.0);
#else
    gl_Position = _ViewProjection * vec4(WorldPosition(), 1.0);
    place = vec4(inUv2, inUv.y, gl_Position.w);
#endif
}
#else
uniform vec4 _Color;
uniform vec4 _SecondColor;
uniform float _Start;
uniform float _End;
uniform float _RealTime;
uniform float _Period; // Metres from one band to the next
void main() {
    if (place.z < _Start || place.z > _End)
        discard;
    float band = fract(place.y / _Period - _RealTime);
    outColor = mix(_Color, _SecondColor, band * band * band);
    outColor.a *= 1.0 - FogShare(place.w);
}
#endif
