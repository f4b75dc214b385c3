#version 300 es
// The tiling cloth texture, repeated by hand (a picture resource clamps at its edges) with the
// continuous gradient, so the wrap leaves no seam of coarse samples.
precision highp float;

uniform sampler2D _MainTex;
uniform vec4 _Color;  // default 1 1 1 1

in vec2 v_TableUv;
out vec4 o_Color;

void main() {
    o_Color = textureGrad(_MainTex, fract(v_TableUv), dFdx(v_TableUv), dFdy(v_TableUv)) * _Color;
}
