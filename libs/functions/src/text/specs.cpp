#include <cstdint>

#include "orlith_functions/text.h"
#include "orlith_functions/text/extract.h"
#include "orlith_functions/text/helpers.h"
#include "text/rows.h"

namespace orlith_functions::text {
namespace {

constexpr std::uint8_t K1[] = {LIFTED};
constexpr std::uint64_t OPEN = UINT64_MAX;
constexpr Category TXT = Category::Text;

Result find_exact(std::span<const Arg> args) { return find_impl(args, false); }
Result search_wild(std::span<const Arg> args) { return find_impl(args, true); }

constexpr FnSpec SPECS[] = {
    {"LEFT", K1, "LEFT(text, [num_chars])", "Returns the first characters of a text.", 1, 2, finished<left>, TXT},
    {"LEFTB", K1, "LEFTB(text, [num_bytes])", "Byte version of LEFT (same as LEFT for single-byte text).", 1, 2,
     finished<left>, TXT},
    {"RIGHT", K1, "RIGHT(text, [num_chars])", "Returns the last characters of a text.", 1, 2, finished<right>, TXT},
    {"RIGHTB", K1, "RIGHTB(text, [num_bytes])", "Byte version of RIGHT (same as RIGHT for single-byte text).", 1, 2,
     finished<right>, TXT},
    {"MID", K1, "MID(text, start_num, num_chars)", "Returns characters from the middle of a text.", 3, 3,
     finished<mid>, TXT},
    {"MIDB", K1, "MIDB(text, start_num, num_bytes)", "Byte version of MID (same as MID for single-byte text).", 3, 3,
     finished<mid>, TXT},
    {"LEN", K1, "LEN(text)", "Counts the characters in a text.", 1, 1, finished<len>, TXT},
    {"LENB", K1, "LENB(text)", "Byte version of LEN (same as LEN for single-byte text).", 1, 1, finished<len>, TXT},
    {"SUBSTITUTE", K1, "SUBSTITUTE(text, old_text, new_text, [instance_num])",
     "Replaces occurrences of one text with another, optionally only a given occurrence.", 3, 4,
     finished<substitute>, TXT},
    {"REPLACE", K1, "REPLACE(old_text, start_num, num_chars, new_text)", "Replaces part of a text by position.", 4, 4,
     finished<replace>, TXT},
    {"REPLACEB", K1, "REPLACEB(old_text, start_num, num_bytes, new_text)", "Byte version of REPLACE.", 4, 4,
     finished<replace>, TXT},
    {"FIND", K1, "FIND(find_text, within_text, [start_num])",
     "Finds the position of one text in another (case-sensitive).", 2, 3, finished<find_exact>, TXT},
    {"FINDB", K1, "FINDB(find_text, within_text, [start_num])", "Byte version of FIND.", 2, 3, finished<find_exact>,
     TXT},
    {"SEARCH", K1, "SEARCH(find_text, within_text, [start_num])",
     "Finds the position of one text in another, ignoring case and allowing wildcards.", 2, 3,
     finished<search_wild>, TXT},
    {"SEARCHB", K1, "SEARCHB(find_text, within_text, [start_num])", "Byte version of SEARCH.", 2, 3,
     finished<search_wild>, TXT},
    {"EXACT", K1, "EXACT(text1, text2)", "TRUE when two texts are identical, including case.", 2, 2,
     finished<exact>, TXT},
};

}  // namespace

std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::text
