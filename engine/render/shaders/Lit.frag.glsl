// Faceted materials light each pixel with the normal of the triangle under it.
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec4 fragColor;

void main() {
    vec4 base = BaseColor(vColor, vUv);
    float depth = dot(vWorld - uCameraPosition, uCameraForward);
    vec3 color = base.rgb;
#ifndef UNLIT
    // Faceted: the normal of the triangle under the pixel, turned towards the camera.
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    if (dot(n, toCamera) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
#if SHADOW_MODE != 0
    float shadow = diffuse > 0.0 ? Shadow(vLight, depth) : 1.0;
#else
    float shadow = 1.0;
#endif
    color = base.rgb * (uAmbient + uLightColor * (diffuse * shadow));
    if (uSpecular > 0.0 && diffuse > 0.0) {
        vec3 h = normalize(uToLight + toCamera);
        color += uLightColor * uSpecular * pow(max(dot(n, h), 0.0), uShininess) * shadow;
    }
#endif
    color += uEmission;
    fragColor = vec4(ApplyFog(color, depth), base.a);
}
