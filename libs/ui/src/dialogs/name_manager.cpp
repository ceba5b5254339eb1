#include "orlith_ui/dialogs/name_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "body_cache.h"
#include "orlith_core/cell_error.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/ast.h"
#include "orlith_formula/printer.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::name_manager {

using nlohmann::json;

namespace {

constexpr std::size_t VALUE_CHARS = 30;

std::string text_of(const json& element, const char* key) {
    if (!element.is_object()) return {};
    const auto found = element.find(key);
    return found != element.end() && found->is_string() ? found->get<std::string>() : std::string();
}

using orlith_formula::ast::Expr;

// A scalar of the listing's value form as a formula constant; none for any other JSON.
std::optional<Expr> listed_scalar(const json& value) {
    if (value.is_number()) return Expr::number(value.get<double>());
    if (value.is_boolean()) return Expr::boolean(value.get<bool>());
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (!orlith_core::utf8::valid(text)) return std::nullopt;
        return Expr::text(orlith_core::SharedStr(text));
    }
    const auto literal = value.is_object() && value.size() == 1 ? value.find("error") : value.end();
    if (literal == value.end() || !literal->is_string()) return std::nullopt;
    const auto error = orlith_core::value::CellError::parse(literal->get_ref<const std::string&>());
    if (!error) return std::nullopt;
    return Expr::error(*error);
}

// The listing's value form, a scalar or a list of equal rows of scalars, as a formula constant.
std::optional<Expr> listed_constant(const json& value) {
    if (!value.is_array()) return listed_scalar(value);
    if (value.empty() || !value.front().is_array() || value.front().empty()) return std::nullopt;
    const std::size_t cols = value.front().size();
    std::vector<Expr> elements;
    elements.reserve(value.size() * cols);
    for (const json& row : value) {
        if (!row.is_array() || row.size() != cols) return std::nullopt;
        for (const json& element : row) {
            auto scalar = listed_scalar(element);
            if (!scalar) return std::nullopt;
            elements.push_back(std::move(*scalar));
        }
    }
    return Expr::array(std::move(elements), static_cast<std::uint32_t>(cols));
}

// The listing and the workbook it was made from. Holding the workbook's handle
// keeps its identity: a changed workbook is always a different one.
struct Remembered {
    std::uint64_t doc = 0;
    std::optional<orlith_engine::WorkbookHandle> book;
    Listing listing;
};

Listing list_names(SheetApp& app) {
    Listing listing;
    auto result = app.session.run("formulas.nameManager", json::object());
    if (!result || !result.value().is_array()) return listing;
    listing.names = std::move(result).value();
    listing.rows.reserve(listing.names.size());
    for (const json& element : listing.names) listing.rows.push_back(row_of(element));
    return listing;
}

}  // namespace

std::optional<Dialog> open(SheetApp&, const json&) {
    return Dialog::custom("nameManager", "Name Manager", json::object());
}

const Listing& listing(SheetApp& app, Dialog& dialog) {
    Remembered& kept = body_cache<Remembered>(dialog);
    const orlith_engine::DocState* doc = app.session.active_doc();
    if (doc == nullptr) {
        kept = Remembered{};
        return kept.listing;
    }
    if (kept.book && kept.doc == doc->uid && kept.book->ptr_eq(doc->wb)) return kept.listing;
    kept = Remembered{.doc = doc->uid, .book = doc->wb, .listing = list_names(app)};
    return kept.listing;
}

std::string value_text(const json& element) {
    if (!element.is_object() || !element.contains("value")) return {};
    const json& value = element["value"];
    const auto constant = listed_constant(value);
    const std::string text = constant ? orlith_formula::printer::print(*constant)
                                      : value.dump(-1, ' ', false, json::error_handler_t::replace);
    return std::string(orlith_core::utf8::first_chars(text, VALUE_CHARS));
}

Row row_of(const json& element) {
    return Row{.name = text_of(element, "name"), .value = value_text(element),
               .refers_to = text_of(element, "refersTo"), .scope = text_of(element, "scope")};
}

json edit_argument(const json& element) {
    const std::string name = text_of(element, "name"), scope = text_of(element, "scope");
    return {{"name", name},       {"scope", scope},       {"comment", text_of(element, "comment")},
            {"refersTo", text_of(element, "refersTo")}, {"oldName", name}, {"oldScope", scope}};
}

json delete_params(const json& element) {
    return {{"name", text_of(element, "name")}, {"scope", text_of(element, "scope")}};
}

}  // namespace orlith_ui::dialogs::name_manager
