#version 300 es
// Colours from the mesh's vertices, tinted by a colour.
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Color;

uniform mat4 _MVP;

out vec4 v_Color;

void main() {
    v_Color = a_Color;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
