#version 300 es
// The whole picture under the pieces, through its "_BaseMap" slot.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_TexCoord;

uniform mat4 _MVP;
uniform vec4 _BaseMap_ScaleOffset;

out vec2 v_TexCoord;

void main() {
    v_TexCoord = a_TexCoord * _BaseMap_ScaleOffset.xy + _BaseMap_ScaleOffset.zw;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
