#pragma once

#include <optional>
#include <string>

#include "orlith_model/features/chart.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

// The ordinary chart part (root chartSpace) read into the model's chart. Lenient and
// silent: what the model cannot hold is passed over without a warning.
namespace orlith_xlsx::chart {

// The chart, or none when the plot area holds no plot group the model has a kind for.
// Id and anchor stay 0 and the zero anchor, for the drawing reader to set. Modified
// colours are resolved against the theme.
std::optional<orlith_model::features::Chart> read_chart(const xml::El& root, const orlith_model::style::Theme& theme);

// A data element's (cat, val, xVal, yVal, bubbleSize) reference without "=", or its
// literal points as array-constant text ({1,2} or {"a","b"}); none for neither.
std::optional<std::string> data_ref(const xml::El* data);

// A title element's text: rich paragraphs joined by line feeds, or a reference's
// cached text; none when empty or absent.
std::optional<std::string> rich_title(const xml::El& title);

// A rich title's size and weight from its first run, else its first paragraph's defaults.
void read_title_look(const xml::El& title, orlith_model::features::Chart& chart);

// A rich text element's paragraphs joined by line feeds, each the text of its runs
// (fields and breaks left out); none when that is empty.
std::optional<std::string> rich_text(const xml::El& rich);

// One trendline, or none when its type is not one the model draws.
std::optional<orlith_model::features::Trendline> read_trendline(const xml::El& trendline,
                                                                const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::chart
