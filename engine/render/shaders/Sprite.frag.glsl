in vec3 vUvDepth;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUvDepth.xy);
#endif
#ifndef UI
    // Keeps clear texels out of the depth buffer; the UI writes no depth and blends them away anyway.
    if (c.a <= 0.002) discard;
#endif
    fragColor = vec4(ApplyFog(c.rgb, vUvDepth.z), c.a);
}
