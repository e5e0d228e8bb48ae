// The sky: a full-screen triangle at the far plane. The view direction through a pixel (far point less
// near point of a view without translation) is linear in screen space, so it is interpolated from the
// corners without perspective and only normalised per pixel.
#version 330 core
uniform mat4 uInverseViewProj;
noperspective out vec3 vDirection;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 a = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
