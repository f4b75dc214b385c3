#version 300 es
// The table under the board: its cloth laid in board units, so the weave keeps its size and place
// however the background quad is stretched to fill the view; "_TableScale" is how many texture
// repeats one board unit spans.
layout(location = 0) in vec3 a_Position;

uniform mat4 _MVP;
uniform mat4 _ObjectToWorld;
uniform float _TableScale;  // default 0.4

out vec2 v_TableUv;

void main() {
    v_TableUv = (_ObjectToWorld * vec4(a_Position, 1.0)).xy * _TableScale;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
