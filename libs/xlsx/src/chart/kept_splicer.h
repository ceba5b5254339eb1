#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "part_spans.h"

namespace orlith_xlsx::chart {

// Collects the edits that make a kept chart part take elements of a freshly written one.
class Splicer {
public:
    Splicer(std::string_view kept, const PartSpans& kept_spans, std::string_view fresh);

    // Makes the kept parent's first element of the name the fresh parent's: replaced,
    // removed or inserted. False when there is no place to insert it.
    bool take(const Span& kept_parent, const Span& fresh_parent, std::string_view name);
    // The same for every element of the name: the fresh ones, together, where the
    // first kept one was.
    bool take_all(const Span& kept_parent, const Span& fresh_parent, std::string_view name);
    // Leaves out the elements that name related parts, outside what was replaced.
    void drop_part_references(const Span& span);
    // Whether an edit already replaces the whole span.
    bool inside_edit(const Span& span) const;

    std::vector<Edit> edits;

private:
    std::string fragment(const Span& fresh) const;
    std::optional<std::size_t> insertion_point(const Span& kept_parent, const Span& fresh_parent,
                                               const Span& fresh) const;

    std::string_view kept_;
    std::string_view fresh_;
    std::string declarations_;
};

}  // namespace orlith_xlsx::chart
