#pragma once

#include <string>
#include <string_view>

namespace orlith_xlsx::chart {

// A reference formula of the part as the model keeps it: trimmed, one leading "=" cut,
// in program form when writing that form again gives the part's text, else as it stands.
std::string ref_text(std::string_view formula);

// The model's reference text as the part stores it: in file form when reading that back
// gives the text, else as it stands (a text the parser takes for another name, "$6").
std::string file_ref_text(std::string_view text);

// Whether a series name is one reference, which the part writes as a reference to its
// cell; any other name is written as text.
bool names_a_reference(std::string_view name);

}  // namespace orlith_xlsx::chart
