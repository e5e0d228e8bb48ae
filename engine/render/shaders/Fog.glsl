uniform vec3 uFogColor;
uniform vec2 uFogScale;  // linear: the factor is d * x + y; exponential: exp2(-(d * x)) or exp2(-(d * x)^2)
// Fog thickens with the depth `d` in front of the camera (exact across large triangles).
vec3 ApplyFog(vec3 color, float d) {
#if FOG_MODE == 1
    return mix(uFogColor, color, clamp(d * uFogScale.x + uFogScale.y, 0.0, 1.0));
#elif FOG_MODE == 2
    return mix(uFogColor, color, exp2(-(d * uFogScale.x)));
#elif FOG_MODE == 3
    float t = d * uFogScale.x;
    return mix(uFogColor, color, exp2(-(t * t)));
#else
    return color;
#endif
}
