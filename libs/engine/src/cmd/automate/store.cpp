/*
 * Keeps JSON values inside a workbook as hidden defined names whose formula is a quoted text
 * literal. stash_set writes the value as text, doubles its quotes and wraps it. stash_get undoes
 * those steps and answers an empty object when the name is missing or its content cannot be read,
 * so callers cannot tell these cases apart.
 */
#include <algorithm>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/request_line.h"

namespace orlith_engine::cmd::automate {
namespace {

using nlohmann::json;
using orlith_model::workbook::DefinedName;

// The text between the outer quotes with every "" read as one "; copied in
// runs between quotes, since an entry may be megabytes long.
std::string undoubled(std::string_view quoted) {
    std::string text;
    text.reserve(quoted.size());
    while (!quoted.empty()) {
        const std::size_t quote = quoted.find('"');
        if (quote == std::string_view::npos) {
            text.append(quoted);
            break;
        }
        text.append(quoted.substr(0, quote + 1));
        // The run just copied already ends with one quote, so a second quote next to it is
        // skipped. For a""b the first pass copies a" and drops three characters, and the next pass
        // copies b.
        const std::size_t skip = quote + 1 < quoted.size() && quoted[quote + 1] == '"' ? 2 : 1;
        quoted.remove_prefix(quote + skip);
    }
    return text;
}

std::string quoted_literal(const std::string& text) {
    std::string literal;
    literal.reserve(text.size() + std::count(text.begin(), text.end(), '"') + 2);
    literal.push_back('"');
    std::string_view rest = text;
    for (std::size_t quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
        // The copied run includes the quote it found, and push_back adds its double.
        literal.append(rest.substr(0, quote + 1)).push_back('"');
        rest.remove_prefix(quote + 1);
    }
    literal.append(rest).push_back('"');
    return literal;
}

}  // namespace

json stash_get(const std::vector<DefinedName>& names, std::string_view key) {
    const auto found =
        std::find_if(names.begin(), names.end(), [key](const DefinedName& name) { return name.name == key; });
    if (found == names.end()) return json::object();
    const std::string_view formula = found->formula;
    // The length test comes first because a lone quote would pass as both the opening and the
    // closing one.
    if (formula.size() < 2 || formula.front() != '"' || formula.back() != '"') return json::object();
    const std::string text = undoubled(formula.substr(1, formula.size() - 2));
    // Copying or writing a deeper value would recurse that deep.
    if (nested_too_deeply(text)) return json::object();
    try {
        return json::parse(text);
    } catch (const json::exception&) {
        return json::object();
    }
}

void stash_set(orlith_model::workbook::Workbook& book, std::string_view key, const json& value) {
    // Removes every entry with this name before adding the new one, so a key has a single value
    // afterwards. The new entry goes to the end of the list.
    std::erase_if(book.names, [key](const DefinedName& name) { return name.name == key; });
    book.names.push_back(DefinedName{
        .name = std::string(key), .scope = std::nullopt, .formula = quoted_literal(json_text(value)), .comment = {},
        .hidden = true});
}

}  // namespace orlith_engine::cmd::automate
