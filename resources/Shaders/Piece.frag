#version 300 es
// The picture at full brightness on the face; the bevel and the walls lit by a light from the upper
// left in front of the board, so the cut lines read as edges without tinting the picture itself.
// Slopes turned to the light brighten by up to a fifth, slopes turned away darken by up to a half:
// a piece reads as a raised, cut piece of card, and the bevel only ever scales the picture's colour.
precision highp float;

uniform sampler2D _MainTex;

in vec2 v_PictureUv;
in vec3 v_Normal;
in vec4 v_Color;
out vec4 o_Color;

const vec3 LightDirection = vec3(-0.4, 0.5, -1.0);  // towards the light; the camera looks along +z
const vec3 FaceNormal = vec3(0.0, 0.0, -1.0);
const float Sheen = 0.2;        // the brightening of a full slope towards the light
const float Shadow = 0.55;      // the darkening of a full slope away from it
const float SlopeScale = 0.35;  // the change of the light's cosine that counts as a full slope

void main() {
    vec3 light = normalize(LightDirection);
    vec3 normal = normalize(v_Normal);
    // 0 on the face, positive on slopes turned to the light, negative (down to -1) on those turned away.
    float slope = clamp((dot(normal, light) - dot(FaceNormal, light)) / SlopeScale, -1.0, 1.0);
    float shade = 1.0 + Sheen * max(slope, 0.0) + Shadow * min(slope, 0.0);
    vec4 picture = texture(_MainTex, v_PictureUv);
    o_Color = vec4(min(picture.rgb * shade, vec3(1.0)), picture.a) * v_Color;
}
