// Smooth materials light each vertex (Gouraud) and pass few interpolants: the software rasteriser's
// triangle setup pays for every one. Only the shadow lookup stays per pixel.
uniform vec3 uToLight;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uDoubleSided;
uniform float uSpecular;
uniform float uShininess;
out vec4 vColor;
out vec4 vUvDepthDiffuse;  // uv, depth in front of the camera, diffuse term
out vec4 vShadow;          // shadow map coordinates, specular term
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 toCamera = uCameraPosition - world.xyz;
    float diffuse = 0.0;
    float specular = 0.0;
#ifndef UNLIT
    float facing = dot(n, uToLight);
    diffuse = uDoubleSided == 1 ? abs(facing) : max(facing, 0.0);
    if (uSpecular > 0.0 && diffuse > 0.0) {
        if (uDoubleSided == 1 && facing < 0.0) n = -n;
        vec3 h = normalize(uToLight + normalize(toCamera));
        specular = uSpecular * pow(max(dot(n, h), 0.0), uShininess);
    }
#endif
#if SHADOW_MODE != 0
    vec4 l = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    vShadow = vec4(l.xyz / l.w * 0.5 + 0.5, specular);
#else
    vShadow = vec4(0.0, 0.0, 0.0, specular);
#endif
    vColor = aColor;
    vUvDepthDiffuse = vec4(aUv * uUvTransform.xy + uUvTransform.zw, dot(toCamera, -uCameraForward), diffuse);
    gl_Position = uViewProj * world;
}
