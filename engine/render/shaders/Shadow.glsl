#if SHADOW_MODE != 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowSize;  // texels along a side
uniform float uShadowBias;
uniform vec2 uShadowFade;  // the fade towards the shadow distance is clamp(d * x + y, 0, 1)
uniform float uShadowStrength;
// How much of the light reaches shadow map point `p` (1 outside the map), faded out towards the
// shadow distance at depth `d`, as a factor on the direct light.
float Shadow(vec3 p, float d) {
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    p.z -= uShadowBias;
#if SHADOW_MODE == 1
    // Four filtered taps on a rotated grid: the edge is a short ramp instead of a stair of texels.
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.4, -1.2) / uShadowSize, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(1.2, -0.4) / uShadowSize, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(0.4, 1.2) / uShadowSize, p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-1.2, 0.4) / uShadowSize, p.z)));
#else
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * (1.5 / uShadowSize), p.z));
    lit /= 9.0;
#endif
    return mix(1.0, lit, uShadowStrength * clamp(d * uShadowFade.x + uShadowFade.y, 0.0, 1.0));
}
#endif
