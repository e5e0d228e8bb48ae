// Sprites: world text and particles in one variant per FOG_MODE (TEXTURED); the UI (UI, FOG_MODE 0) in
// a textured and a plain variant.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec3 vUvDepth;
out vec4 vColor;
void main() {
    vUvDepth = vec3(aUv, dot(aPosition - uCameraPosition, uCameraForward));
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
