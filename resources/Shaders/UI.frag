#version 300 es
precision highp float;
// "_blurSizeXY" is the blur radius in texture coordinates of the sprite (0.1: a tenth of the
// picture), the same across and down. The blur is a Gaussian over a 9x9 grid of taps spread
// over the radius (weights fall to about 1/e^2 at the edge), so the picture softens evenly
// whatever its size. Only images with a blur draw with the BLUR variant; the others sample once.
// variant BLUR when _blurSizeXY > 0

uniform sampler2D _MainTex;
uniform vec4 _Color;       // default 1 1 1 1
uniform float _blurSizeXY;  // default 0

uniform vec4 _MainTex_ScaleOffset;

in vec2 v_TexCoord;
out vec4 o_Color;

#ifdef BLUR
const int Taps = 4;

vec4 Blurred() {
    vec2 radius = vec2(_blurSizeXY) * _MainTex_ScaleOffset.xy;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int y = -Taps; y <= Taps; ++y) {
        for (int x = -Taps; x <= Taps; ++x) {
            vec2 step = vec2(float(x), float(y)) / float(Taps);
            float weight = exp(-2.0 * dot(step, step));
            sum += texture(_MainTex, v_TexCoord + step * radius) * weight;
            weights += weight;
        }
    }
    return sum / weights;
}
#endif

void main() {
#ifdef BLUR
    o_Color = Blurred() * _Color;
#else
    o_Color = texture(_MainTex, v_TexCoord) * _Color;
#endif
}
