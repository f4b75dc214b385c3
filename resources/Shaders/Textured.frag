#version 300 es
precision highp float;

uniform sampler2D _MainTex;
uniform vec4 _Color;  // default 1 1 1 1

in vec2 v_TexCoord;
out vec4 o_Color;

void main() {
    o_Color = texture(_MainTex, v_TexCoord) * _Color;
}
