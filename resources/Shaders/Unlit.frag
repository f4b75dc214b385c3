#version 300 es
precision highp float;

uniform vec4 _Color;  // default 1 1 1 1

out vec4 o_Color;

void main() {
    o_Color = _Color;
}
