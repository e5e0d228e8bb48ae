out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
#if SHADOW_MODE != 0
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec4 l = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    vLight = l.xyz / l.w * 0.5 + 0.5;
#else
    vLight = vec3(0.0);
#endif
    gl_Position = uViewProj * world;
}
