#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "orlith_formula/normalize.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui::formula_locale {

// The names a formula's sheet already uses: LET and LAMBDA bindings around the
// node, defined names visible from the sheet, and tables.
struct NameScope {
    const orlith_model::workbook::Workbook* workbook = nullptr;
    std::size_t sheet = 0;

    bool taken(std::string_view word, const orlith_formula::input::LocalNames& locals) const noexcept;
};

// Typed Spanish to stored form: Spanish function names become canonical and
// the Spanish boolean words become booleans; array constants stay as typed.
class CanonicalRule final : public orlith_formula::input::Rule {
public:
    explicit CanonicalRule(NameScope scope) : scope_(scope) {}

    bool enters_arrays() const noexcept override { return false; }
    void word(orlith_formula::ast::Expr& node, const orlith_formula::input::LocalNames& locals) const override;
    std::optional<orlith_core::SharedStr> function(std::string_view name,
                                                   const orlith_formula::input::LocalNames& locals) const override;

private:
    NameScope scope_;
};

// Stored form to Spanish: canonical function names and booleans take their
// Spanish words, unless the scope already uses the word.
class DisplayRule final : public orlith_formula::input::Rule {
public:
    explicit DisplayRule(NameScope scope) : scope_(scope) {}

    bool enters_arrays() const noexcept override { return true; }
    void word(orlith_formula::ast::Expr& node, const orlith_formula::input::LocalNames& locals) const override;
    std::optional<orlith_core::SharedStr> function(std::string_view name,
                                                   const orlith_formula::input::LocalNames& locals) const override;

private:
    NameScope scope_;
};

}  // namespace orlith_ui::formula_locale
