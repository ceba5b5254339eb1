/*
 * Builds the compile-time table of worksheet text functions and hands it out as a span. Each row
 * ties a name to its argument kinds, syntax line, description, argument limits, body and category.
 * Bodies go in as `util::finished<body>`, so what a body returns, error or value, passes through
 * the shared finishing step before a caller sees it. Several names may share one body, and small
 * wrappers fix a flag where one implementation serves different names. Nothing here changes at run
 * time, so the table can be read at any point.
 */
#include <cstdint>

#include "orlith_functions/text.h"
#include "orlith_functions/text/case.h"
#include "orlith_functions/text/clean.h"
#include "orlith_functions/text/codes.h"
#include "orlith_functions/text/convert.h"
#include "orlith_functions/text/extract.h"
#include "orlith_functions/text/helpers.h"
#include "orlith_functions/text/join.h"
#include "orlith_functions/text/regex.h"
#include "orlith_functions/text/split.h"
#include "util/finished.h"

namespace orlith_functions::text {
namespace {

// A single entry for an open-ended argument list. CONCAT is the row that uses it, and its ranges
// have to reach the body as arrays so that their cells can be joined.
constexpr std::uint8_t K0[] = {WHOLE};
// One entry serves rows of one to five arguments (REGEXREPLACE takes up to five) and the
// open-ended CONCATENATE. An entry list may therefore be shorter than the argument list, and code
// that reads it must not index it by argument position unchecked.
constexpr std::uint8_t K1[] = {LIFTED};
// One entry for each of the three required arguments of TEXTJOIN: delimiter, ignore_empty and
// text1. Texts from [text2] on have no entry of their own.
constexpr std::uint8_t K_JOIN[] = {WHOLE, LIFTED, WHOLE};
// The array stays WHOLE because `arraytotext` walks its rows and columns itself to place the
// separators. VALUETOTEXT uses K1 instead, since `valuetotext` reduces its value to a scalar.
constexpr std::uint8_t K_ARRAY[] = {WHOLE, LIFTED};
// The order is text, delimiter, instance_num, match_mode, match_end, if_not_found, and it must
// change together with the indexes read in `text_before_after`. The delimiter is WHOLE because
// `delimiters` takes each element of an array as an alternative, so an array of "," and ";" is one
// list for one call.
constexpr std::uint8_t K_AROUND[] = {LIFTED, WHOLE, LIFTED, LIFTED, LIFTED, WHOLE};
// Both delimiter arguments, at indexes 1 and 2, are lists and so WHOLE; pad_with sits at index 5,
// where `textsplit` reads it.
constexpr std::uint8_t K_SPLIT[] = {LIFTED, WHOLE, WHOLE, LIFTED, LIFTED, WHOLE};
// The upper argument limit of CONCATENATE, CONCAT and TEXTJOIN. As the largest value of its type,
// it lets a plain "count <= limit" test pass without a special case.
constexpr std::uint64_t OPEN = UINT64_MAX;
constexpr Category TXT = Category::Text;

// `util::finished` calls its body with the argument span, plus the context if the body accepts
// one, so the extra flag of `find_impl` has to be fixed in a named function first. False serves
// FIND and FINDB, true serves SEARCH and SEARCHB.
Result find_exact(std::span<const Arg> args) { return find_impl(args, false); }
Result search_wild(std::span<const Arg> args) { return find_impl(args, true); }
// The flag picks the side of the chosen match: true returns what lies before its start, false what
// follows its end. Everything else is shared, so a change in `text_before_after` affects both
// TEXTBEFORE and TEXTAFTER.
Result textbefore(std::span<const Arg> args) { return text_before_after(args, true); }
Result textafter(std::span<const Arg> args) { return text_before_after(args, false); }

// The two numbers in a row are the least and greatest argument counts: LEFT with 1 and 2 accepts
// LEFT(text) and LEFT(text, n). They must agree with the syntax string and with the positions the
// body reads. Byte variants such as LEFTB share the body of their plain form and so count in the
// same units. USDOLLAR shares `dollar` but is filed under Compatibility.
constexpr FnSpec SPECS[] = {
    {"CONCATENATE", K1, "CONCATENATE(text1, [text2], ...)", "Joins several text values into one.", 1, OPEN,
     util::finished<concatenate>, TXT},
    {"CONCAT", K0, "CONCAT(text1, [text2], ...)",
     "Joins text from values and every cell of ranges, without a separator.", 1, OPEN, util::finished<concat>, TXT},
    {"TEXTJOIN", K_JOIN, "TEXTJOIN(delimiter, ignore_empty, text1, [text2], ...)",
     "Joins text from values and ranges with a delimiter, optionally skipping empty items.", 3, OPEN,
     util::finished<textjoin>, TXT},
    {"LEFT", K1, "LEFT(text, [num_chars])", "Returns the first characters of a text.", 1, 2, util::finished<left>, TXT},
    {"LEFTB", K1, "LEFTB(text, [num_bytes])", "Byte version of LEFT (same as LEFT for single-byte text).", 1, 2,
     util::finished<left>, TXT},
    {"RIGHT", K1, "RIGHT(text, [num_chars])", "Returns the last characters of a text.", 1, 2, util::finished<right>, TXT},
    {"RIGHTB", K1, "RIGHTB(text, [num_bytes])", "Byte version of RIGHT (same as RIGHT for single-byte text).", 1, 2,
     util::finished<right>, TXT},
    {"MID", K1, "MID(text, start_num, num_chars)", "Returns characters from the middle of a text.", 3, 3,
     util::finished<mid>, TXT},
    {"MIDB", K1, "MIDB(text, start_num, num_bytes)", "Byte version of MID (same as MID for single-byte text).", 3, 3,
     util::finished<mid>, TXT},
    {"LEN", K1, "LEN(text)", "Counts the characters in a text.", 1, 1, util::finished<len>, TXT},
    {"LENB", K1, "LENB(text)", "Byte version of LEN (same as LEN for single-byte text).", 1, 1, util::finished<len>, TXT},
    {"LOWER", K1, "LOWER(text)", "Converts text to lower case.", 1, 1, util::finished<lower>, TXT},
    {"UPPER", K1, "UPPER(text)", "Converts text to upper case.", 1, 1, util::finished<upper>, TXT},
    {"PROPER", K1, "PROPER(text)", "Capitalises the first letter of each word and lower-cases the rest.", 1, 1,
     util::finished<proper>, TXT},
    {"TRIM", K1, "TRIM(text)", "Removes leading and trailing spaces and collapses runs of spaces to one.", 1, 1,
     util::finished<trim>, TXT},
    {"CLEAN", K1, "CLEAN(text)", "Removes non-printable control characters from text.", 1, 1, util::finished<clean>, TXT},
    {"SUBSTITUTE", K1, "SUBSTITUTE(text, old_text, new_text, [instance_num])",
     "Replaces occurrences of one text with another, optionally only a given occurrence.", 3, 4,
     util::finished<substitute>, TXT},
    {"REPLACE", K1, "REPLACE(old_text, start_num, num_chars, new_text)", "Replaces part of a text by position.", 4, 4,
     util::finished<replace>, TXT},
    {"REPLACEB", K1, "REPLACEB(old_text, start_num, num_bytes, new_text)", "Byte version of REPLACE.", 4, 4,
     util::finished<replace>, TXT},
    {"REPT", K1, "REPT(text, number_times)", "Repeats a text a given number of times.", 2, 2, util::finished<rept>, TXT},
    {"FIND", K1, "FIND(find_text, within_text, [start_num])",
     "Finds the position of one text in another (case-sensitive).", 2, 3, util::finished<find_exact>, TXT},
    {"FINDB", K1, "FINDB(find_text, within_text, [start_num])", "Byte version of FIND.", 2, 3, util::finished<find_exact>,
     TXT},
    {"SEARCH", K1, "SEARCH(find_text, within_text, [start_num])",
     "Finds the position of one text in another, ignoring case and allowing wildcards.", 2, 3,
     util::finished<search_wild>, TXT},
    {"SEARCHB", K1, "SEARCHB(find_text, within_text, [start_num])", "Byte version of SEARCH.", 2, 3,
     util::finished<search_wild>, TXT},
    {"EXACT", K1, "EXACT(text1, text2)", "TRUE when two texts are identical, including case.", 2, 2,
     util::finished<exact>, TXT},
    {"CHAR", K1, "CHAR(number)", "Returns the character for a code from the Windows-1252 character set.", 1, 1,
     util::finished<char_>, TXT},
    {"CODE", K1, "CODE(text)", "Returns the Windows-1252 code of the first character of a text.", 1, 1,
     util::finished<code>, TXT},
    {"UNICHAR", K1, "UNICHAR(number)", "Returns the character for a Unicode code point.", 1, 1, util::finished<unichar>,
     TXT},
    {"UNICODE", K1, "UNICODE(text)", "Returns the Unicode code point of the first character of a text.", 1, 1,
     util::finished<unicode>, TXT},
    {"VALUE", K1, "VALUE(text)", "Converts text that looks like a number, date or time into a number.", 1, 1,
     util::finished<value>, TXT},
    {"NUMBERVALUE", K1, "NUMBERVALUE(text, [decimal_separator], [group_separator])",
     "Converts text to a number using the given decimal and group separators.", 1, 3, util::finished<numbervalue>, TXT},
    {"FIXED", K1, "FIXED(number, [decimals], [no_commas])",
     "Rounds a number and formats it as text with fixed decimals and optional thousands separators.", 1, 3,
     util::finished<fixed>, TXT},
    {"DOLLAR", K1, "DOLLAR(number, [decimals])", "Formats a number as currency text.", 1, 2, util::finished<dollar>, TXT},
    {"USDOLLAR", K1, "USDOLLAR(number, [decimals])", "Formats a number as currency text, like DOLLAR.", 1, 2,
     util::finished<dollar>, Category::Compatibility},
    {"BAHTTEXT", K1, "BAHTTEXT(number)", "Spells out a number in Thai words with Baht.", 1, 1, util::finished<bahttext>,
     TXT},
    {"T", K1, "T(value)", "Returns the value if it is text, otherwise empty text.", 1, 1, util::finished<t>, TXT},
    {"TEXTBEFORE", K_AROUND, "TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])",
     "Returns the text that comes before a delimiter.", 2, 6, util::finished<textbefore>, TXT},
    {"TEXTAFTER", K_AROUND, "TEXTAFTER(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])",
     "Returns the text that comes after a delimiter.", 2, 6, util::finished<textafter>, TXT},
    {"TEXTSPLIT", K_SPLIT, "TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with])",
     "Splits text into a grid of columns and rows at the given delimiters.", 2, 6, util::finished<textsplit>, TXT},
    {"VALUETOTEXT", K1, "VALUETOTEXT(value, [format])",
     "Converts any value to text, optionally in strict (quoted) form.", 1, 2, util::finished<valuetotext>, TXT},
    {"ARRAYTOTEXT", K_ARRAY, "ARRAYTOTEXT(array, [format])",
     "Converts an array to text, either as a comma list or as a strict array constant.", 1, 2,
     util::finished<arraytotext>, TXT},
    {"REGEXTEST", K1, "REGEXTEST(text, pattern, [case_sensitivity])",
     "TRUE when a regular expression matches somewhere in the text.", 2, 3, util::finished<regextest>, TXT},
    {"REGEXEXTRACT", K1, "REGEXEXTRACT(text, pattern, [return_mode], [case_sensitivity])",
     "Extracts the first match, all matches or the capture groups of a regular expression.", 2, 4,
     util::finished<regexextract>, TXT},
    {"REGEXREPLACE", K1, "REGEXREPLACE(text, pattern, replacement, [occurrence], [case_sensitivity])",
     "Replaces matches of a regular expression, all of them or a chosen occurrence.", 3, 5, util::finished<regexreplace>,
     TXT},
    {"ASC", K1, "ASC(text)", "Converts full-width characters to half-width (no change for single-byte text).", 1, 1,
     util::finished<identity>, TXT},
    {"DBCS", K1, "DBCS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1,
     util::finished<identity>, TXT},
    {"JIS", K1, "JIS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1,
     util::finished<identity>, TXT},
    {"PHONETIC", K1, "PHONETIC(reference)", "Returns the phonetic (furigana) text; here the text itself.", 1, 1,
     util::finished<identity>, TXT},
};

}  // namespace

// The span points at an array with static storage, so callers may keep it without copying the
// rows. Its length follows from the initialiser, so a new row is included without further change.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::text
