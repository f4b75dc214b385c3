#version 300 es
// A texture tinted by a colour; the slot's scale and offset pick the part of the texture shown.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_TexCoord;

uniform mat4 _MVP;
uniform vec4 _MainTex_ScaleOffset;

out vec2 v_TexCoord;

void main() {
    v_TexCoord = a_TexCoord * _MainTex_ScaleOffset.xy + _MainTex_ScaleOffset.zw;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
