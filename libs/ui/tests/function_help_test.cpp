/*
 * Checks the function help shown for formulas, in English and in Spanish. The formula_bar
 * functions look up the English catalogue, and formula_locale puts its own names, texts and
 * separators on top of it. Expected values for untranslated help are derived from the catalogue,
 * so these cases follow it when its wording changes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

#include "orlith_ui/formula_bar/function_info.h"
#include "orlith_ui/formula_locale/help.h"

namespace {

using orlith_formula::input::FormulaLocale;
using namespace orlith_ui;

constexpr FormulaLocale SPANISH = FormulaLocale::Spanish;
constexpr FormulaLocale ENGLISH = FormulaLocale::Canonical;

struct HelpCase {
    std::string name;
    FormulaLocale locale;
    std::optional<std::string> signature, description;
};

TEST(FunctionHelp, SignatureAndDescriptionInTheInterfaceLanguage) {
    const std::string sum_en(*formula_bar::function_signature("SUM"));
    std::string averageif_es(*formula_bar::function_signature("AVERAGEIF"));
    // AVERAGEIF stands for a function whose help has no Spanish text: the English signature is
    // expected, but with the semicolons that separate Spanish arguments.
    std::replace(averageif_es.begin(), averageif_es.end(), ',', ';');
    const HelpCase cases[] = {
        {"SUMA", SPANISH, "SUMA(número1; [número2]; ...)", "Suma los números."},
        {"si", SPANISH, "SI(prueba_lógica; valor_si_verdadero; [valor_si_falso])",
         "Devuelve un valor según una condición."},
        {"HOY", SPANISH, "HOY()", "Devuelve la fecha actual."},
        {"SUM", ENGLISH, sum_en, std::string(*formula_bar::function_description("SUM"))},
        {"AVERAGEIF", SPANISH, averageif_es, std::string(*formula_bar::function_description("AVERAGEIF"))},
        // In English a Spanish name is just an unknown name.
        {"SUMA", ENGLISH, std::nullopt, std::nullopt},
        {"NOSUCH", ENGLISH, std::nullopt, std::nullopt},
        {"NOSUCH", SPANISH, std::nullopt, std::nullopt},
    };
    for (const HelpCase& c : cases) {
        EXPECT_EQ(formula_locale::signature(c.name, c.locale), c.signature) << c.name;
        EXPECT_EQ(formula_locale::description(c.name, c.locale), c.description) << c.name;
    }
    EXPECT_EQ(sum_en, "SUM(number1, [number2], ...)");
    // Proves that the replacement above changed something; with no comma in the signature, the
    // AVERAGEIF case would not test the separator.
    EXPECT_NE(averageif_es.find(';'), std::string::npos);
}

TEST(FunctionHelp, FunctionInfoIgnoresLetterCaseAndNamesAreTheCatalogues) {
    const nlohmann::json* sum = formula_bar::function_info("sum");
    // Stops here on null, because the next line dereferences the pointer.
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ((*sum)["name"], "SUM");
    EXPECT_EQ(formula_bar::function_info("NOSUCH"), nullptr);
    EXPECT_EQ(formula_bar::function_signature("NOSUCH"), std::nullopt);

    const auto names = formula_bar::function_names();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), "LET"), names.end());
    // Sorted order is part of what callers get, beside the names themselves.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Two calls must return the same storage, so asking for the names again does not build another
    // list.
    EXPECT_EQ(formula_bar::function_names().data(), names.data()) << "built once";
}

}  // namespace
