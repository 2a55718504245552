// One flat colour. Its depth is pulled towards the camera, so that an object does not count as hiding itself.
#include "shaders/Common.glsl"

#ifdef VERTEX
uniform float _DepthPull; // Metres
void main() {
    vec3 world = WorldPosition();
    gl_Position = _ViewProjection * vec4(world + normalize(_CameraPosition - world) * _DepthPull, 1.0);
}
#else
uniform vec4 _Color;
void main() { outColor = vec4(_Color.rgb, _Color.a * 0.55); }
#endif
