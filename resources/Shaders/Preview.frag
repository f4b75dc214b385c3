#version 300 es
// The picture washed out towards its backing, so that it guides without looking like placed pieces.
precision highp float;

uniform sampler2D _BaseMap;
uniform vec4 _Color;  // default 1 1 1 1

in vec2 v_TexCoord;
out vec4 o_Color;

void main() {
    vec3 picture = texture(_BaseMap, v_TexCoord).rgb;
    float grey = dot(picture, vec3(0.299, 0.587, 0.114));
    o_Color = vec4(mix(vec3(grey), picture, 0.35), 1.0) * _Color;
}
