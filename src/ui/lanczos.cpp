/*
 * Resizes a picture with a three-lobed Lanczos filter, one axis at a time. lanczos_resize copies
 * the pixels into a Plane of floats, resample_rows changes the width, resample_columns the height,
 * and the result is rounded back to bytes. For both passes contributions() works out beforehand
 * which source pixels feed each target pixel and how strongly. Values stay unclamped between the
 * passes, so rounding and clipping happen only once, at the end.
 */
#include "ui/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace km::ui {

namespace {

constexpr double LOBES = 3.0;
constexpr int CHANNELS = 4;

double sinc(double x)
{
    // The limit at zero, where the formula below would divide zero by zero.
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x)
{
    x = std::abs(x);
    // The second sinc fades the first out to zero at three lobes. Between 1 and 2 the result is
    // negative (about -0.135 at 1.5), which sharpens edges but can push sums outside the byte
    // range.
    return x < LOBES ? sinc(x) * sinc(x / LOBES) : 0.0;
}

// The source pixels along one axis that make up one target pixel, with their weights.
struct Contribution {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Contribution> contributions(int source_length, int target_length)
{
    // Source pixels per target pixel. Going from 96 to 48 gives scale 2, stretch 2 and support 6;
    // going from 48 to 96 gives scale 0.5, but stretch stays 1 and support 3.
    const double scale = double(source_length) / double(target_length);
    // Shrinking widens the filter, so that every source pixel counts.
    const double stretch = std::max(1.0, scale);
    const double support = LOBES * stretch;
    std::vector<Contribution> result(static_cast<size_t>(target_length));
    for (int t = 0; t < target_length; ++t) {
        // Pixel centres lie at half positions. With 96 to 48, target pixel 10 has its centre at 21
        // and looks at source pixels 15 to 27; pixel 0 has its centre at 1, and its range is cut
        // to 0 to 7.
        const double centre = (t + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - support)));
        const int last = std::min(source_length - 1, int(std::ceil(centre + support)));
        Contribution& c = result[size_t(t)];
        c.first = first;
        double sum = 0.0;
        for (int s = first; s <= last; ++s) {
            // The range is rounded outwards, so a pixel at its end may lie beyond the support;
            // lanczos3 then gives it weight 0.
            const double w = lanczos3((s + 0.5 - centre) / stretch);
            c.weights.push_back(float(w));
            sum += w;
        }
        if (sum == 0.0) {
            // Cannot happen with these supports; the nearest pixel is the safe answer.
            c.first = std::clamp(int(centre), 0, source_length - 1);
            c.weights.assign(1, 1.0f);
            continue;
        }
        // Makes the weights add up to 1, so that an even area keeps its value, also near the
        // borders where part of the filter is cut off.
        for (float& w : c.weights) {
            w = float(w / sum);
        }
    }
    return result;
}

// Pixels as floats, premultiplied RGBA, row after row.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    // Four floats per pixel: in a plane 10 wide, pixel (2, 3) starts at (3 * 10 + 2) * 4 = 128.
    // Both coordinates must lie inside the plane.
    float* at(int x, int y) { return &values[(size_t(y) * size_t(width) + size_t(x)) * CHANNELS]; }
};

Plane resample_rows(Plane& source, int width)
{
    // The vector starts out as zeros, which the additions below rely on.
    Plane target{width, source.height,
                 std::vector<float>(size_t(width) * source.height * CHANNELS)};
    const std::vector<Contribution> along = contributions(source.width, width);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Contribution& c = along[size_t(x)];
            float* out = target.at(x, y);
            for (size_t i = 0; i < c.weights.size(); ++i) {
                const float* in = source.at(c.first + int(i), y);
                for (int ch = 0; ch < CHANNELS; ++ch) {
                    out[ch] += c.weights[i] * in[ch];
                }
            }
        }
    }
    return target;
}

Plane resample_columns(Plane& source, int height)
{
    Plane target{source.width, height,
                 std::vector<float>(size_t(source.width) * height * CHANNELS)};
    const std::vector<Contribution> along = contributions(source.height, height);
    for (int y = 0; y < height; ++y) {
        // One set of weights serves the whole row, since only the vertical position matters in
        // this pass.
        const Contribution& c = along[size_t(y)];
        for (int x = 0; x < source.width; ++x) {
            float* out = target.at(x, y);
            for (size_t i = 0; i < c.weights.size(); ++i) {
                const float* in = source.at(x, c.first + int(i));
                for (int ch = 0; ch < CHANNELS; ++ch) {
                    out[ch] += c.weights[i] * in[ch];
                }
            }
        }
    }
    return target;
}

}  // namespace

QImage lanczos_resize(const QImage& source, QSize size)
{
    // Also keeps a zero target length away from the division in contributions().
    if (source.isNull() || size.isEmpty()) {
        return {};
    }
    // Premultiplied colours are weighted by their alpha, so the hidden colour of transparent
    // pixels does not bleed into the edges.
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Plane plane{rgba.width(), rgba.height(),
                std::vector<float>(size_t(rgba.width()) * rgba.height() * CHANNELS)};
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        std::copy(line, line + size_t(rgba.width()) * CHANNELS, plane.at(0, y));
    }

    // A 200 × 100 picture made 48 × 48 passes through 48 × 100. Each axis has its own scale, so
    // the proportions are not kept.
    Plane wide = resample_rows(plane, size.width());
    const Plane result = resample_columns(wide, size.height());

    QImage target(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = target.scanLine(y);
        const float* in = &result.values[size_t(y) * size_t(size.width()) * CHANNELS];
        for (int x = 0; x < size.width(); ++x) {
            // The filter's negative lobes overshoot at sharp edges; keep within the byte and
            // keep each colour within its alpha, as premultiplied pixels must be.
            const float* px = in + size_t(x) * CHANNELS;
            const float alpha = std::clamp(px[3], 0.0f, 255.0f);
            uchar* outp = line + size_t(x) * CHANNELS;
            for (int ch = 0; ch < 3; ++ch) {
                // Colour values 130, -4 and 90 with alpha 120 become 120, 0 and 90.
                outp[ch] = uchar(std::lround(std::clamp(px[ch], 0.0f, alpha)));
            }
            outp[3] = uchar(std::lround(alpha));
        }
    }
    return target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace km::ui
