#version 300 es
// One flat colour: the geometry only.
layout(location = 0) in vec3 a_Position;

uniform mat4 _MVP;

void main() {
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
