#version 300 es
// Interface graphics: the sprite's part of its texture ("_MainTex" slot scale and offset), and
// within it the image's own crop: "_Tilling" scales and "_Offset" moves the picture's texture
// coordinates (a picture that fills a frame of another shape). v_Local keeps the position in the
// rectangle for the fragment shader's rounded corners.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_TexCoord;

uniform mat4 _MVP;
uniform vec4 _MainTex_ScaleOffset;
uniform vec4 _Tilling;  // default 1 1 0 0
uniform vec4 _Offset;   // default 0 0 0 0

out vec2 v_TexCoord;
out vec2 v_Local;  // 0..1 across the rectangle, for rounded corners

void main() {
    vec2 crop = a_TexCoord * _Tilling.xy + _Offset.xy;
    v_TexCoord = crop * _MainTex_ScaleOffset.xy + _MainTex_ScaleOffset.zw;
    v_Local = a_TexCoord;
    gl_Position = _MVP * vec4(a_Position, 1.0);
}
