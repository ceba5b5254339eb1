/*
 * Turns drawing calls into the PDF operators of a page's content stream. Callers give y downwards
 * from the top of the page, while PDF counts it upwards from the bottom, so positions are flipped
 * against the page height. A drawing call checks its input, asks takes_more(), records a mark with
 * keep() and then appends its operators to content, so a refused call leaves neither mark nor
 * operators. The stream names opacities and images by their place in the page's lists, so entries
 * must keep their order once used.
 */
#include "orlith_pdf/page.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "embed.h"
#include "line_layout.h"
#include "words.h"
#include "write_text.h"

namespace orlith_pdf {

namespace {

using detail::append_dash_values;
using detail::append_n;
using detail::append_numbers;
using detail::append_rgb_op;

constexpr float CIRCLE_CONTROL = 0.5522848f;  // Bézier control distance of a quarter circle, per radius
constexpr float MAX_FONT_SIZE = 10000;
// Checked before the pixel buffers are allocated; at the limit the colours alone take 120 MB.
constexpr std::uint64_t MAX_IMAGE_PIXELS = 40'000'000;

// Callers drop the whole shape when this fails, because append_n would write 0 for such a value
// and draw the shape somewhere else.
bool finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}
bool positive(float v) { return std::isfinite(v) && v > 0; }
// A negative or non-finite width becomes 0, which PDF draws as the thinnest line the device can
// make.
float line_width(float width) { return positive(width) ? width : 0.0f; }
bool finite_points(std::span<const Point> points) {
    return std::all_of(points.begin(), points.end(), [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// "RG\n{w} w [{dash}] 0 d" of a stroke, without its line feed.
void append_stroke_style(std::string& out, Rgb color, float width, std::span<const float> dash) {
    append_rgb_op(out, color, true);
    out += '\n';
    append_n(out, line_width(width));
    out += " w [";
    // The dash array is written for solid strokes too: the empty array clears a dash that an
    // earlier stroke left in the graphics state.
    append_dash_values(out, dash);
    out += "] 0 d";
}

// The fill colour line, the stroke lines and the painting operator of a filled
// and/or stroked shape; `join` adds the round line join.
const char* append_paint_style(std::string& out, std::optional<Rgb> fill, std::optional<Stroke> stroke, bool join) {
    if (fill) {
        append_rgb_op(out, *fill, false);
        out += '\n';
    }
    if (stroke) {
        append_stroke_style(out, stroke->color, stroke->width, {});
        out += join ? " 1 j\n" : "\n";
    }
    // Returned rather than appended, since the path has to stand between the style and this
    // operator. With neither fill nor stroke the answer would be S, so callers rule that case out
    // first.
    return fill && stroke ? " B\n" : fill ? " f\n" : " S\n";
}

}  // namespace

void Page::save() {
    keep(mark::Save{});
    content += "q\n";
    // The counter stops at its maximum instead of wrapping to 0, which would make restore() ignore
    // the open saves.
    if (save_depth < std::numeric_limits<std::uint32_t>::max()) ++save_depth;
}

void Page::restore() {
    // A restore without an open save is dropped, so the stream gets no Q that lacks its q.
    if (save_depth == 0) return;
    keep(mark::Restore{});
    content += "Q\n";
    --save_depth;
}

void Page::set_opacity(Opacity opacity) {
    if (!takes_more()) return;
    keep(mark::SetOpacity{opacity});
    auto known = std::ranges::find(opacities, opacity);
    // insert() returns the place of the new entry; the old iterator may no longer be valid once
    // the vector has grown.
    if (known == opacities.end()) known = opacities.insert(known, opacity);
    // Names count from 1: with two opacities known, a new one becomes /GS3, and using the first
    // again writes /GS1 without adding an entry.
    content.append("/GS").append(std::to_string(known - opacities.begin() + 1)).append(" gs\n");
}

void Page::clip_rect(float x, float y, float w, float h) {
    if (!takes_more()) return;
    // A negative size becomes 0, so the clip area is empty instead of reaching left or up from the
    // corner.
    keep(mark::Clip{x, y, std::max(w, 0.0f), std::max(h, 0.0f)});
    append_numbers(content, {x, height - (y + h), std::max(w, 0.0f), std::max(h, 0.0f)});
    // W makes the path the clip and n ends it unpainted. The clip can only shrink until a
    // restore() brings back the saved one.
    content += "re W n\n";
}

void Page::fill_rect(Rgb color, float x, float y, float w, float h) {
    if (!finite({x, y}) || !positive(w) || !positive(h) || !takes_more()) return;
    keep(mark::Fill{color, x, y, w, h});
    append_rgb_op(content, color, false);
    content += '\n';
    // The re operator takes the lower left corner: on a page 800 high, a box at y 100 with height
    // 50 starts at 800 - 150 = 650.
    append_numbers(content, {x, height - (y + h), w, h});
    content += "re f\n";
}

void Page::rect_stroke(Rgb color, float x, float y, float w, float h, float width) {
    // Unlike fill_rect this accepts a zero or negative size, since the outline of a flat box is
    // still a visible line.
    if (!finite({x, y, w, h}) || !takes_more()) return;
    keep(mark::Frame{color, x, y, w, h, line_width(width)});
    append_stroke_style(content, color, width, {});
    content += '\n';
    append_numbers(content, {x, height - (y + h), w, h});
    content += "re S\n";
}

void Page::stroke_line_dashed(Rgb color, std::span<const float> dash, float x1, float y1, float x2, float y2,
                              float width) {
    if (!finite({x1, y1, x2, y2}) || !takes_more()) return;
    // The mark holds the dash as given, while append_dash_values may shorten or drop it in the
    // stream.
    keep(mark::Line{{{x1, y1}, {x2, y2}}, color, line_width(width), {dash.begin(), dash.end()}});
    append_stroke_style(content, color, width, dash);
    content += '\n';
    append_numbers(content, {x1, height - y1});
    content += "m ";
    append_numbers(content, {x2, height - y2});
    content += "l S\n";
}

void Page::polyline(std::span<const Point> points, Rgb color, std::span<const float> dash, float width) {
    if (points.size() < 2 || !finite_points(points) || !takes_more()) return;
    keep(mark::Line{{points.begin(), points.end()}, color, line_width(width), {dash.begin(), dash.end()}});
    append_stroke_style(content, color, width, dash);
    // Continues the line that append_stroke_style left open, hence the leading space.
    content += " 1 j\n";
    path(content, points, false, height);
    content += " S\n";
}

void Page::polygon(std::span<const Point> points, std::optional<Rgb> fill, std::optional<Stroke> stroke) {
    if (points.size() < 2 || (!fill && !stroke) || !finite_points(points) || !takes_more()) return;
    keep(mark::Shape{{points.begin(), points.end()}, fill, stroke});
    // Colours and line style must be written before the path begins, as PDF allows no such
    // operators between a path's construction and its painting.
    const char* paint = append_paint_style(content, fill, stroke, true);
    path(content, points, true, height);
    content += paint;
}

void Page::circle(std::optional<Rgb> fill, std::optional<Stroke> stroke, float cx, float cy, float r) {
    if (!finite({cx, cy}) || !positive(r) || (!fill && !stroke) || !takes_more()) return;
    keep(mark::Circle{fill, stroke, cx, cy, r});
    const char* paint = append_paint_style(content, fill, stroke, false);
    // Four curves, one for each quarter, start at the rightmost point and run through top, left
    // and bottom. For r = 100, k is about 55.2, so the first curve leaves (X + 100, Y) towards (X
    // + 100, Y + 55.2).
    const float k = CIRCLE_CONTROL * r;
    const float X = cx;
    const float Y = height - cy;
    append_numbers(content, {X + r, Y});
    content += "m ";
    append_numbers(content, {X + r, Y + k, X + k, Y + r, X, Y + r});
    content += "c ";
    append_numbers(content, {X - k, Y + r, X - r, Y + k, X - r, Y});
    content += "c ";
    append_numbers(content, {X - r, Y - k, X - k, Y - r, X, Y - r});
    content += "c ";
    append_numbers(content, {X + k, Y - r, X + r, Y - k, X + r, Y});
    content += "c h";
    content += paint;
}

void Page::text_rotated(Font font, Rgb color, std::string_view text, float x, float y, float size, float angle) {
    if (text.empty() || !finite({x, y}) || !positive(size)) return;
    // Set before takes_more() is asked, so the font counts as used even when the text itself is
    // refused.
    fonts_used[font.index()] = true;
    if (!takes_more()) return;
    // The runs point into these pieces and view their strings, so pieces must outlive runs and
    // stay unchanged while they are in use.
    std::vector<detail::LinePiece> pieces;
    const std::vector<TextRun> runs = text_runs(font, text, pieces);
    // A non-finite angle draws the text level instead of dropping it.
    const bool turned = std::isfinite(angle);
    const float sine = turned ? std::sin(angle) : 0.0f;
    const float cosine = turned ? std::cos(angle) : 1.0f;
    const float font_size = std::min(size, MAX_FONT_SIZE);
    keep(mark::Text{font, color, std::string(text), x, y, font_size, turned ? angle : 0.0f});
    content += "BT\n";
    append_rgb_op(content, color, false);
    content += '\n';
    // No runs means that the standard font prints the whole text, so the loop below still goes
    // round once.
    const TextRun whole{0, text, {}};
    for (std::size_t i = 0; i < std::max<std::size_t>(1, runs.size()); ++i) {
        const TextRun& run = runs.empty() ? whole : runs[i];
        content += run.face == 0 ? "/F" : "/E";
        detail::append_count(content, run.face == 0 ? font.index() + 1 : run.face);
        content += ' ';
        append_n(content, font_size);
        content += " Tf\n";
        // The matrix is set once; later runs carry on where the shown text before them ended, and
        // setting it again would print them over the first.
        if (i == 0) {
            // The angle is in radians and turns clockwise on the page: at a quarter turn the
            // matrix begins 0 -1 1 0, and the text runs downwards.
            append_numbers(content, {cosine, -sine, sine, cosine, x, height - y});
            content += "Tm\n";
        }
        if (run.face == 0) {
            detail::append_pdf_string(content, run.standard);
            content += " Tj\n";
        } else {
            show_glyphs(run);
        }
    }
    content += "ET\n";
}

// Splits the text into runs of one font each, face 0 being the standard font, and registers the
// glyphs used with the embedding. An empty result means the standard font prints it all.
std::vector<Page::TextRun> Page::text_runs(Font font, std::string_view text, std::vector<detail::LinePiece>& pieces) {
    std::vector<TextRun> runs;
    // Plain ASCII returns before the embedding is made, so such text does not touch the system's
    // faces.
    if (std::none_of(text.begin(), text.end(), [](char b) { return (b & 0x80) != 0; })) return runs;
    if (!embedding) embedding = std::make_shared<detail::Embedding>(process_faces());
    if (needs_layout(text)) {
        pieces = detail::lay_out_line(font, text, embedding->faces());
        for (const detail::LinePiece& piece : pieces) {
            if (piece.slot == detail::LinePiece::STANDARD) {
                runs.push_back({0, piece.standard, {}});
                continue;
            }
            const std::uint32_t face = embedding->resource(piece.slot);
            TextRun& run = runs.emplace_back();
            run.face = face;
            // Points into the caller's vector, where show_glyphs later finds the clusters.
            run.shaped = &piece;
            for (const detail::PlacedGlyph& g : piece.glyphs) {
                run.glyphs.push_back(g.glyph);
                embedding->use(face, g.glyph, g.c);
            }
        }
        return runs;
    }
    std::size_t run_begin = 0;
    detail::for_each_char(font, text, embedding->faces(),
                          [&](char32_t c, std::size_t begin, std::size_t end, const std::optional<FaceGlyph>& found) {
                              const std::uint32_t face = found ? embedding->resource(found->face) : 0;
                              // A run goes on while the face stays the same: "ab Ж c" gives "ab ",
                              // then Ж in its face, then " c". A character that no face has falls
                              // to the standard font.
                              if (runs.empty() || runs.back().face != face) {
                                  runs.push_back({face, {}, {}});
                                  run_begin = begin;
                              }
                              // The view is widened by each character and so covers the run's
                              // bytes from run_begin to the latest end.
                              runs.back().standard = text.substr(run_begin, end - run_begin);
                              if (found) {
                                  runs.back().glyphs.push_back(found->glyph);
                                  embedding->use(face, found->glyph, c);
                              }
                          });
    // One standard run covers the whole text, which the empty result already says.
    if (runs.size() == 1 && runs[0].face == 0) runs.clear();
    return runs;
}

void Page::show_glyphs(const TextRun& run) {
    const auto show = [&](std::size_t from, std::size_t to) {
        // Skips the empty stretch before a cluster that opens the run or directly follows another.
        if (from >= to) return;
        content += '<';
        // Taken after the '<', so the offset is that of the first hex digit and glyph i starts 4 *
        // i further on. Nothing may be inserted into content before it afterwards.
        glyph_runs.push_back({content.size(), static_cast<std::uint32_t>(to - from), run.face});
        for (std::size_t i = from; i < to; ++i) detail::append_hex4(content, run.glyphs[i]);
        content += "> Tj\n";
    };
    std::size_t done = 0;
    if (run.shaped != nullptr) {
        // A ligature or a letter in parts reads back as the characters it stands for.
        for (const detail::ClusterText& cluster : run.shaped->clusters) {
            // Plain glyphs before the cluster go first. With five glyphs and a cluster of one at
            // 2, the calls show 0 to 2, 2 to 3 and finally 3 to 5, which needs clusters in order
            // and without overlap.
            show(done, cluster.first);
            content += "/Span << /ActualText ";
            detail::append_utf16_text(content, cluster.text);
            content += " >> BDC\n";
            show(cluster.first, cluster.first + cluster.count);
            content += "EMC\n";
            done = cluster.first + cluster.count;
        }
    }
    show(done, run.glyphs.size());
}

void Page::image_rgba(std::span<const std::uint8_t> rgba, std::uint32_t pixel_width, std::uint32_t pixel_height,
                      float x, float y, float w, float h) {
    // Widened before multiplying: 70000 by 70000 pixels would overflow 32 bits and could pass the
    // limit below.
    const std::uint64_t pixels = std::uint64_t{pixel_width} * pixel_height;
    if (pixels == 0 || pixels > MAX_IMAGE_PIXELS || rgba.size() / 4 < pixels || !finite({x, y}) || !positive(w) ||
        !positive(h))
        return;
    ImageData image;
    image.width = pixel_width;
    image.height = pixel_height;
    image.rgb.resize(pixels * 3);
    std::vector<std::uint8_t> alpha(pixels);
    std::uint8_t opaque = 255;
    for (std::size_t i = 0; i < pixels; ++i) {
        image.rgb[3 * i] = rgba[4 * i];
        image.rgb[3 * i + 1] = rgba[4 * i + 1];
        image.rgb[3 * i + 2] = rgba[4 * i + 2];
        alpha[i] = rgba[4 * i + 3];
        // Stays 255 only if every alpha is 255, as any other value clears at least one bit. A
        // wholly opaque image is then stored without alpha.
        opaque &= alpha[i];
    }
    if (opaque != 255) image.alpha = std::move(alpha);
    images.push_back(std::move(image));
    // The image is already stored here, so it stays in images even if it is not drawn.
    if (!takes_more()) return;
    keep(mark::Picture{images.size() - 1, x, y, w, h});
    content += "q ";
    // PDF draws an image into a unit square, which this matrix scales to w by h with its lower
    // left corner in place. The q and Q around it keep the scaling from what follows.
    append_numbers(content, {w, 0, 0, h, x, height - (y + h)});
    content += "cm /Im";
    detail::append_count(content, images.size());
    content += " Do Q\n";
}

void Page::path(std::string& out, std::span<const Point> points, bool closed, float page_height) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        append_numbers(out, {points[i].x, page_height - points[i].y});
        out += i == 0 ? "m " : "l ";
    }
    // No space follows the h, because the painting operators begin with one.
    if (closed) out += 'h';
}

}  // namespace orlith_pdf
