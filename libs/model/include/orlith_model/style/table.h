#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orlith_core/shared.h"
#include "orlith_model/style/style.h"

namespace orlith_model::style {

// A position in a workbook's style table; 0 is the workbook's default style.
using StyleId = std::uint32_t;

// The distinct styles of a workbook. Ids are positions in a list that only grows,
// so an id once handed out stays valid. Copies share the list until one of them
// adds a style (copy on write), so copying a workbook is cheap.
class StyleTable {
public:
    // Holds only the default style at id 0.
    StyleTable();
    // Holds only the given style at id 0.
    static StyleTable with_default(Style style);
    // The list as a document stores it, with no index yet; equal styles may repeat.
    static StyleTable from_list(std::vector<Style> styles);

    StyleTable(const StyleTable&);
    StyleTable(StyleTable&&) noexcept;
    StyleTable& operator=(const StyleTable&);
    StyleTable& operator=(StyleTable&&) noexcept;
    ~StyleTable();

    // The style at that id; past the end, style 0; with an empty list, the built-in default.
    const Style& get(StyleId id) const noexcept;

    // The id of an equal style, appending the style when there is none; the
    // appended copy has its font size normalised, so the table never holds a
    // size without a JSON form. A style found already is not copied.
    StyleId intern(const Style& style);
    StyleId intern(Style&& style);

    // The id of get(id) after the change has edited a copy of it.
    template <std::invocable<Style&> Change>
    StyleId derive(StyleId id, Change&& change) {
        Style style = get(id);
        std::forward<Change>(change)(style);
        return intern(std::move(style));
    }

    // Indexes the list afresh; of equal styles, the last position wins.
    void rebuild_index();

    const std::vector<Style>& styles() const noexcept;
    std::size_t size() const noexcept { return styles().size(); }

    // Equal lists and equal indexes: a table whose index is still to be built
    // differs from an indexed one with the same list.
    friend bool operator==(const StyleTable& a, const StyleTable& b) noexcept;

private:
    struct Data;
    explicit StyleTable(Data data);
    // The id of an equal style after building a missing index, with the style's hash tag.
    std::pair<std::optional<StyleId>, std::uint32_t> lookup(const Style& style);
    StyleId append(Style style, std::uint32_t tag);

    orlith_core::Shared<Data> data_;
};

}  // namespace orlith_model::style
