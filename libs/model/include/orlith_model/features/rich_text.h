#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_core/shared_str.h"
#include "orlith_core/value.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"

namespace orlith_model::features {

// One run of a cell's text and how it looks; absent or empty fields take the cell's font.
struct TextRun {
    std::uint32_t length = 0;  // bytes of the text
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<style::Underline> underline;
    std::optional<bool> strike;
    std::optional<float> size;  // points
    std::string font;
    std::optional<style::Color> color;
    // The run's properties as the file wrote them (an rPr element, run_properties.h),
    // written again from what they parse as; empty, or not parsing, the fields above are.
    std::string properties;

    bool operator==(const TextRun&) const = default;
};

// The cell's font with what the run sets.
style::Font run_font(const TextRun& run, const style::Font& cell);

// Runs by the very text they were read with: a cell holding that text, wherever sorts,
// moves and copies take it, shows them; an edit gives the cell a new text, and so plain
// text. The table keeps each text alive, so its address names it. The workbook holds it.
class RichTexts {
public:
    // Runs that do not fit the text (runs_fit) are not kept.
    void add(const orlith_core::SharedStr& text, std::vector<TextRun> runs);
    const std::vector<TextRun>* find(const orlith_core::SharedStr& text) const noexcept;
    // The runs of a text value that a cell shows as it is (`shown`), not through a format;
    // none for right-to-left text, which is reordered as a whole.
    const std::vector<TextRun>* find_shown(const orlith_core::value::Value& value, std::string_view shown) const noexcept;
    bool empty() const noexcept { return by_text_.empty(); }

private:
    std::unordered_map<const char*, std::pair<orlith_core::SharedStr, std::vector<TextRun>>> by_text_;
};

}  // namespace orlith_model::features
