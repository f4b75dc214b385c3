#version 300 es
// A puzzle piece: its share of the level picture, upright whatever the piece's quarter turns.
// The mesh's texture coordinates are its face-plane position in mesh units around the cell centre
// (the cell spans -1..1, tabs reach 1.5). Turning them by the piece's own turn gives the point's
// place in the board's cell; scaled to 0..1 across the cell and moved to the piece's cell, that is
// where the finished picture has this point, tabs and bevel included.
// The pieces of a board share one picture and differ in their own values: a board's pieces of one
// mesh are drawn in one instanced draw, each with its own place, turn, cell and tint.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_TexCoord;
layout(location = 4) in mat4 _ObjectToWorld;  // per instance
layout(location = 8) in float _Angle;         // per instance: the turn in radians, counter-clockwise
layout(location = 9) in vec4 _Offset;         // per instance: the piece's cell
layout(location = 10) in vec4 _Color;         // per instance, default 1 1 1 1: a tint (highlight)

uniform mat4 _ViewProjection;
uniform float _TexScale;  // default 0.5
uniform vec4 _Tiling;     // default 1 1 0 0

out vec2 v_PictureUv;
out vec3 v_Normal;
out vec4 v_Color;

void main() {
    float c = cos(_Angle);
    float s = sin(_Angle);
    vec2 onBoard = vec2(c * a_TexCoord.x - s * a_TexCoord.y, s * a_TexCoord.x + c * a_TexCoord.y);
    vec2 inCell = onBoard * _TexScale + 0.5;
    v_PictureUv = (inCell + _Offset.xy) * _Tiling.xy;
    v_Normal = mat3(_ObjectToWorld) * a_Normal;
    v_Color = _Color;
    gl_Position = _ViewProjection * (_ObjectToWorld * vec4(a_Position, 1.0));
}
