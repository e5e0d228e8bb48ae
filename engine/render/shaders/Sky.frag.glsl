#version 330 core
noperspective in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
out vec4 fragColor;
void main() {
    float y = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    // One power for both halves: towards the top colour above the horizon, the bottom one below.
    float t = 1.0 - pow(1.0 - abs(y), uSharpness);
    fragColor = vec4(mix(uHorizon, y >= 0.0 ? uTop : uBottom, t), 1.0);
}
