#version 300 es
// The picture at full brightness on the face; the bevel and the walls lit by a light from the upper
// left in front of the board, so the cut lines read as edges without tinting the picture itself.
precision highp float;

uniform sampler2D _MainTex;

in vec2 v_PictureUv;
in vec3 v_Normal;
in vec4 v_Color;
out vec4 o_Color;

const vec3 LightDirection = vec3(-0.4, 0.5, -1.0);  // towards the light; the camera looks along +z
const vec3 FaceNormal = vec3(0.0, 0.0, -1.0);

void main() {
    vec3 light = normalize(LightDirection);
    vec3 normal = normalize(v_Normal);
    // 1 on the face, brighter on slopes turned to the light, darker on those turned away.
    float shade = 0.6 + 0.4 * dot(normal, light) / dot(FaceNormal, light);
    shade = clamp(shade, 0.3, 1.2);
    vec4 picture = texture(_MainTex, v_PictureUv);
    o_Color = vec4(min(picture.rgb * shade, vec3(1.0)), picture.a) * v_Color;
}
