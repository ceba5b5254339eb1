/*
 * Compares a quick reader for simple entries with the full entry parser. `parse_plain` may decline
 * an entry, but whatever it takes must give the same value and format code as `parse_input`. The
 * table also fixes which entries it takes, so a change in its reach shows up as well.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "orlith_core/parse.h"
#include "orlith_core/parse_plain.h"

namespace {

using orlith_core::date::DateSystem;
using orlith_core::parse::parse_input;
using orlith_core::parse::parse_plain;

// Each entry read through the plain shapes, when they take it, agrees with the full reading.
TEST(ParsePlain, AgreesWithTheFullReadingWhereItTakesTheEntry) {
    // Declining does not mean invalid: "5." and ".5" are numbers to the full parser. Words that
    // only begin like something special, such as "TRUEish" or "Janp", are taken, but "TRUE" itself
    // is left to the full reading. The twenty-digit number exceeds what a signed 64-bit integer or
    // a double holds exactly, so both readers must round it alike.
    static constexpr struct {
        std::string_view text;
        bool taken;
    } CASES[] = {
        {"0", true},        {"42", true},       {"-7", true},        {"-0", true},        {"0012", true},
        {"123.45", true},   {"-0.50", true},    {"0.1", true},       {"12345678901234567890", true},
        {"K007", true},     {"Key", true},      {"abc123", true},    {"Jan", true},       {"Janp", true},
        {"pm", true},       {"nanp", true},     {"infa", true},      {"e5", true},        {"TRUEish", true},
        {"TRUE", false},    {"false", false},   {"", false},         {"5.", false},       {".5", false},
        {"-", false},       {"+5", false},      {"1e5", false},      {"1,000", false},    {" 5", false},
        {"5 ", false},      {"'7", false},      {"$5", false},       {"5%", false},       {"(5)", false},
        {"12:30", false},   {"1/2", false},     {"2024-01-05", false}, {"Jan 5", false}, {"Jan-2024", false},
        {"5p", false},      {"1 1/2", false},   {"#N/A", false},     {"inf", true},       {"nan", true},
        {"\xC3\xA9t\xC3\xA9", false},           {"K 7", false},      {"a_b", false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.text);
        const auto plain = parse_plain(c.text);
        EXPECT_EQ(plain.has_value(), c.taken);
        if (!plain) continue;
        const auto full = parse_input(c.text, DateSystem::D1900);
        EXPECT_EQ(plain->value, full.value);
        EXPECT_EQ(plain->code, full.code);
    }
}

}  // namespace
