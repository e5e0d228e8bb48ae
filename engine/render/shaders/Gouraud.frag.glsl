in vec4 vColor;
in vec4 vUvDepthDiffuse;
in vec4 vShadow;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;

void main() {
    vec4 base = BaseColor(vColor, vUvDepthDiffuse.xy);
    float depth = vUvDepthDiffuse.z;
    vec3 color = base.rgb;
#ifndef UNLIT
    float diffuse = vUvDepthDiffuse.w;
#if SHADOW_MODE != 0
    float shadow = diffuse > 0.0 ? Shadow(vShadow.xyz, depth) : 1.0;
#else
    float shadow = 1.0;
#endif
    color = base.rgb * (uAmbient + uLightColor * (diffuse * shadow)) + uLightColor * (vShadow.w * shadow);
#endif
    color += uEmission;
    fragColor = vec4(ApplyFog(color, depth), base.a);
}
