#version 300 es
precision highp float;
// "_blurSizeXY" is the blur radius in texture coordinates of the sprite (0.1: a tenth of the
// picture), the same across and down. The blur is a Gaussian over a 9x9 grid of taps spread
// over the radius (weights fall to about 1/e^2 at the edge), so the picture softens evenly
// whatever its size. Only images with a blur draw with the BLUR variant; the others sample once.
// "_Rounding" is the rectangle's size, its corner radius and its edge softness in canvas units:
// the corners are cut on a rounded-rectangle distance, anti-aliased over one pixel, and a soft
// edge fades out over its width inside the rectangle (a shadow). All zero: a plain rectangle.
// variant BLUR when _blurSizeXY > 0

uniform sampler2D _MainTex;
uniform vec4 _Color;       // default 1 1 1 1
uniform float _blurSizeXY;  // default 0

uniform vec4 _MainTex_ScaleOffset;
uniform vec4 _Rounding;  // default 0 0 0 0

in vec2 v_TexCoord;
in vec2 v_Local;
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

// How much of the fragment lies inside the rounded rectangle (1 inside, 0 outside).
float Coverage() {
    vec2 halfSize = _Rounding.xy * 0.5;
    float radius = min(_Rounding.z, min(halfSize.x, halfSize.y));
    vec2 corner = abs(v_Local * _Rounding.xy - halfSize) - (halfSize - vec2(radius));
    float distance = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
    float feather = max(_Rounding.w, fwidth(distance));
    return clamp(-distance / feather + (_Rounding.w > 0.0 ? 0.0 : 0.5), 0.0, 1.0);
}

void main() {
#ifdef BLUR
    o_Color = Blurred() * _Color;
#else
    o_Color = texture(_MainTex, v_TexCoord) * _Color;
#endif
    if (_Rounding.z > 0.0 || _Rounding.w > 0.0) {
        o_Color.a *= Coverage();
    }
}
