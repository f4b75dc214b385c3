#version 300 es
// A puzzle piece: its share of the level picture, upright whatever the piece's quarter turns.
// The mesh's texture coordinates are its face-plane position in mesh units around the cell centre
// (the cell spans -1..1, tabs reach 1.5). Turning them by the piece's own turn gives the point's
// place in the board's cell; scaled to 0..1 across the cell and moved to the piece's cell, that is
// where the finished picture has this point, tabs and bevel included.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_TexCoord;

uniform mat4 _MVP;
uniform mat4 _ObjectToWorld;
uniform float _Angle;     // the piece's turn in radians, counter-clockwise on the board
uniform float _TexScale;  // default 0.5
uniform vec4 _Tiling;     // default 1 1 0 0
uniform vec4 _Offset;

out vec2 v_PictureUv;
out vec3 v_Normal;

void main() {
    float c = cos(_Angle);
    float s = sin(_Angle);
    vec2 onBoard = vec2(c * a_TexCoord.x - s * a_TexCoord.y, s * a_TexCoord.x + c * a_TexCoord.y);
    vec2 inCell = onBoard * _TexScale + 0.5;
    v_PictureUv = (inCell + _Offset.xy) * _Tiling.xy;
    v_Normal = mat3(_ObjectToWorld) * a_Normal;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
