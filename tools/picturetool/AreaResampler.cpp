/*
 * Resizes a picture by averaging, for each output pixel, the source area it covers. MakeSpans
 * works out the covered pixels and their weights once for the columns and once for the rows.
 * Resample then shrinks the needed source rows horizontally one at a time and adds them up by row
 * weight. Colours are averaged as linear light, through one lookup table on the way in and another
 * on the way out.
 */
#include "tools/picturetool/AreaResampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/runtime/Errors.h"

namespace tessera::tools {
namespace {

// Fine enough for the dark end, where the sRGB curve is steepest: one step there moves the result
// by 12.92 * 255 / 16384, about 0.2 of an 8-bit level, so no output value is skipped.
constexpr int LinearSteps = 16384;

// Which source pixels one output pixel covers and by how much.
struct Span {
    int First = 0;
    std::vector<float> Weights;
};

// The weights of a span add up to 1, apart from rounding. Shrinking 5 pixels to 2 gives a scale of
// 2.5: the first span starts at 0 with weights 0.4, 0.4, 0.2, and the second starts at 2 with 0.2,
// 0.4, 0.4, so pixel 2 is shared.
std::vector<Span> MakeSpans(int sourceSize, int targetSize) {
    const double scale = static_cast<double>(sourceSize) / targetSize;
    std::vector<Span> spans(static_cast<std::size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const double begin = i * scale;
        const double end = std::min<double>((i + 1) * scale, sourceSize);
        Span& span = spans[static_cast<std::size_t>(i)];
        span.First = static_cast<int>(std::floor(begin));
        // Limited to the last source pixel, since Weights decides how far ResampleRow reads and a
        // rounding error must not carry it past the end of the row.
        const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(end)) - 1);
        for (int s = span.First; s <= last; ++s) {
            const double covered = std::min<double>(s + 1, end) - std::max<double>(s, begin);
            span.Weights.push_back(static_cast<float>(covered / (end - begin)));
        }
    }
    return spans;
}

const std::array<float, 256>& ToLinear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return values;
    }();
    return table;
}

// One entry more than LinearSteps, so that full intensity, 1.0, has its own index. An even mix of
// black and white is 0.5 in linear light and comes out as 188, not 128.
const std::array<std::uint8_t, LinearSteps + 1>& ToSrgb() {
    static const std::array<std::uint8_t, LinearSteps + 1> table = [] {
        std::array<std::uint8_t, LinearSteps + 1> values{};
        for (int i = 0; i <= LinearSteps; ++i) {
            const double l = static_cast<double>(i) / LinearSteps;
            const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
            values[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
        }
        return values;
    }();
    return table;
}

// One source row, shrunk horizontally, as linear RGB plus alpha (4 floats a pixel).
void ResampleRow(const Picture& source, int row, const std::vector<Span>& columns, std::vector<float>& out) {
    const auto& linear = ToLinear();
    const std::uint8_t* pixels = source.Rgba.data() + static_cast<std::size_t>(row) * source.Width * 4;
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Span& span = columns[x];
        float sum[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < span.Weights.size(); ++k) {
            const std::uint8_t* p = pixels + (static_cast<std::size_t>(span.First) + k) * 4;
            const float w = span.Weights[k];
            sum[0] += w * linear[p[0]];
            sum[1] += w * linear[p[1]];
            sum[2] += w * linear[p[2]];
            // Alpha is a plain fraction without a gamma curve, so it bypasses the table.
            sum[3] += w * (p[3] / 255.0f);
        }
        std::copy(sum, sum + 4, out.begin() + static_cast<std::ptrdiff_t>(x * 4));
    }
}

}  // namespace

Picture AreaResampler::Resample(const Picture& source, int width, int height) {
    if (width < 1) {
        throw engine::ArgumentOutOfRangeError("width", std::to_string(width), "The size must be at least 1.");
    }
    if (height < 1) {
        throw engine::ArgumentOutOfRangeError("height", std::to_string(height),
                                              "The size must be at least 1.");
    }
    const std::vector<Span> columns = MakeSpans(source.Width, width);
    const std::vector<Span> rows = MakeSpans(source.Height, height);
    const auto& srgb = ToSrgb();

    Picture target{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    std::vector<float> rowBuffer(static_cast<std::size_t>(width) * 4);
    std::vector<float> sum(rowBuffer.size());
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& span = rows[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < span.Weights.size(); ++k) {
            // Only one resampled row is held at a time, so a source row shared by two output rows
            // is computed twice. With 5 rows shrunk to 2, that is row 2.
            ResampleRow(source, span.First + static_cast<int>(k), columns, rowBuffer);
            for (std::size_t i = 0; i < sum.size(); ++i) {
                sum[i] += span.Weights[k] * rowBuffer[i];
            }
        }
        std::uint8_t* out = target.Rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::size_t i = 0; i < sum.size(); i += 4) {
            for (std::size_t c = 0; c < 3; ++c) {
                // Rounded float weights can add up to slightly more than 1, which would index past
                // the end of the table.
                const float l = std::clamp(sum[i + c], 0.0f, 1.0f);
                out[i + c] = srgb[static_cast<std::size_t>(std::lround(l * LinearSteps))];
            }
            out[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[i + 3], 0.0f, 1.0f) * 255));
        }
    }
    return target;
}

}  // namespace tessera::tools
