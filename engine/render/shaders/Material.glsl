uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;

// The material's colour at a pixel: its colour, times the vertex colour and the texture at `uv` where
// the variant has them.
vec4 BaseColor(vec4 vertexColor, vec2 uv) {
    vec4 base = uColor;
#ifdef COLORED
    base *= vertexColor;
#endif
#ifdef TEXTURED
    base *= texture(uTexture, uv);
#endif
    return base;
}
