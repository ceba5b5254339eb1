#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/shared_str.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"
#include "orlith_xlsx/feature_bags/checkbox.h"
#include "orlith_xlsx/xml/el.h"

// The styles part read into the model's style records. Nothing here fails: whatever is
// missing or unreadable takes its default.
namespace orlith_xlsx::styles {

using NumFmtMap = std::map<std::uint32_t, orlith_core::SharedStr>;

struct StylesIn {
    std::vector<orlith_model::style::Style> cell_xfs;  // index: the file's cell format index
    std::vector<orlith_model::style::Style> dxfs;      // index: the file's differential format index
    std::vector<std::uint32_t> indexed_colors;         // 0xRRGGBB
    std::vector<std::pair<std::string, orlith_model::style::Style>> named;  // without "Normal"
    NumFmtMap num_fmts;                                // the custom codes by id
};

StylesIn read_styles(const xml::El& root, const feature_bags::CheckboxFlags& checkbox_flags);

orlith_model::style::Color read_color(const xml::El& el, std::span<const std::uint32_t> palette);
orlith_model::style::Font read_font(const xml::El& el, std::span<const std::uint32_t> palette);
orlith_model::style::Fill read_fill(const xml::El& el, std::span<const std::uint32_t> palette, bool differential);
orlith_model::style::Borders read_border(const xml::El& el, std::span<const std::uint32_t> palette);
// No element gives no line.
orlith_model::style::BorderLine read_line(const xml::El* el, std::span<const std::uint32_t> palette);
orlith_model::style::Alignment read_alignment(const xml::El& el);

// Without checkbox flags there is no checkbox test.
orlith_model::style::Style read_xf(const xml::El& xf, std::span<const orlith_model::style::Font> fonts,
                                   std::span<const orlith_model::style::Fill> fills,
                                   std::span<const orlith_model::style::Borders> borders, const NumFmtMap& num_fmts,
                                   const feature_bags::CheckboxFlags* checkbox_flags);

// The file's own code first, then the built-in one, then "General".
orlith_core::SharedStr num_fmt_code(std::uint32_t id, const NumFmtMap& num_fmts);

}  // namespace orlith_xlsx::styles
