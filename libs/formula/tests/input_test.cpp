/*
 * Checks that function names translate between canonical and Spanish in either direction, and that
 * Spanish boolean words are recognised.
 */
#include <gtest/gtest.h>

#include "orlith_formula/input.h"

using namespace orlith_formula::input;

TEST(FormulaLocale, SpanishNamesTranslateBothWays) {
    const FormulaLocale es = FormulaLocale::Spanish;
    // Lookups ignore case and match the whole name; a name with no translation comes back exactly
    // as typed.
    EXPECT_EQ(es.function_name("vlookup"), "BUSCARV");
    EXPECT_EQ(es.function_name("Max"), "Max");
    EXPECT_EQ(es.function_name("TRUE"), "VERDADERO");
    EXPECT_EQ(es.function_name("SUMX"), "SUMX");
    EXPECT_EQ(es.canonical_name("sumar.si"), "SUMIF");
    EXPECT_EQ(es.canonical_name("si"), "IF");
    EXPECT_EQ(es.canonical_name("Promedio"), "AVERAGE");
    EXPECT_EQ(es.canonical_name("SUMAR"), "SUMAR");
    EXPECT_EQ(es.canonical_name("BUSCARH"), "BUSCARH");

    const FormulaLocale canonical = FormulaLocale::Canonical;
    EXPECT_EQ(canonical.function_name("sum"), "sum");
    EXPECT_EQ(canonical.canonical_name("SUMA"), "SUMA");
}

TEST(FormulaLocale, BooleanAliases) {
    // An empty optional does not equal false, so this needs a real match.
    EXPECT_EQ(boolean_alias("Falso"), false);
    EXPECT_EQ(boolean_alias("VERDADERO"), true);
    EXPECT_EQ(boolean_alias("true"), std::nullopt);
    EXPECT_EQ(boolean_alias("VERDADEROS"), std::nullopt);
    EXPECT_EQ(boolean_alias(""), std::nullopt);
}
