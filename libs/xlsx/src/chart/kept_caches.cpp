#include "kept_caches.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "kept_plot_area.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::chart {
namespace {

constexpr std::string_view SERIES_DATA_ELEMENTS[] = {"tx", "cat", "val", "xVal", "yVal", "bubbleSize"};
constexpr std::string_view REFERENCE_ELEMENTS[] = {"numRef", "strRef"};
constexpr std::string_view CACHE_ELEMENTS[] = {"numCache", "strCache"};

// A data element's reference and its cache, parsed and placed.
struct CachePlace {
    const xml::El* cache = nullptr;
    const Span* data_span = nullptr;
    const Span* cache_span = nullptr;
};

std::optional<CachePlace> cache_of(const Placed& series, std::string_view element) {
    const xml::El* data = series.el->child(element);
    const Span* data_span = series.span->kid(element);
    if (!data || !data_span) return std::nullopt;
    for (const auto reference : REFERENCE_ELEMENTS) {
        const xml::El* ref = data->child(reference);
        const Span* ref_span = data_span->kid(reference);
        if (!ref || !ref_span) continue;
        CachePlace place{nullptr, data_span, nullptr};
        for (const auto cache : CACHE_ELEMENTS) {
            if (ref->child(cache) && ref_span->kid(cache)) {
                place.cache = ref->child(cache);
                place.cache_span = ref_span->kid(cache);
            }
        }
        return place;
    }
    return std::nullopt;
}

// The points by index as a cache of numbers (only finite numbers, in their shortest
// form) or of texts (numbers in that form too) holds them, so that either cache can be
// compared with a kept one in its kind: a number cache never held the texts it leaves out.
std::map<std::uint32_t, std::string> cache_points(const xml::El& cache, bool numbers) {
    std::map<std::uint32_t, std::string> out;
    for (const xml::El& pt : cache.kids("pt")) {
        const auto index = pt.attr("idx");
        const xml::El* value = pt.child("v");
        const auto at = index ? xml::read_u32(*index) : std::nullopt;
        if (!at || !value) continue;
        const auto number = orlith_core::num::read_decimal(orlith_core::utf8::trim(value->text));
        if (number && std::isfinite(*number)) {
            char digits[32];
            out[*at] = std::string(digits, std::to_chars(digits, digits + sizeof digits, *number).ptr);
        } else if (!numbers) {
            out[*at] = value->text;
        }
    }
    return out;
}

}  // namespace

void refresh_caches(Splicer& splicer, std::string_view kept_text, const PartSpans& kept_spans,
                    std::string_view fresh_text, const PartSpans& fresh_spans) {
    const auto kept_root = xml::parse(kept_text);
    const auto fresh_root = xml::parse(fresh_text);
    if (!kept_root || !fresh_root) return;
    const auto kept = plot_series(*kept_root, kept_spans);
    const auto fresh = plot_series(*fresh_root, fresh_spans);
    if (!kept || !fresh || kept->size() != fresh->size()) return;
    for (std::size_t i = 0; i < kept->size(); ++i) {
        const Placed& kept_series = (*kept)[i];
        const Placed& fresh_series = (*fresh)[i];
        for (const auto element : SERIES_DATA_ELEMENTS) {
            const auto was = cache_of(kept_series, element);
            const auto now = cache_of(fresh_series, element);
            if (!was || !now || !was->cache || splicer.inside_edit(*was->data_span)) continue;
            const bool numbers = was->cache->name == "numCache";
            const auto cached = cache_points(*was->cache, numbers);
            if (!now->cache) {
                if (!cached.empty()) splicer.take(*kept_series.span, *fresh_series.span, element);
            } else if (cache_points(*now->cache, numbers) == cached) {
                continue;
            } else if (now->cache->name != was->cache->name) {
                splicer.take(*kept_series.span, *fresh_series.span, element);
            } else {
                splicer.take(*was->cache_span, *now->cache_span, "ptCount");
                splicer.take_all(*was->cache_span, *now->cache_span, "pt");
            }
        }
    }
}

}  // namespace orlith_xlsx::chart
