#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orlith_print {

enum class Duplex { Off, LongEdge, ShortEdge };

// Everything lp needs besides the document.
struct Job {
    std::string title;
    std::optional<std::string> printer;  // none: the spooler's default destination
    std::uint32_t copies = 1;            // 0 is taken as 1, above 999 as 999
    bool collate = true;
    bool fit_to_page = true;
    bool grayscale = false;
    std::optional<Duplex> duplex;  // none: the printer's own default
    // Passed as "-o key=value" when both are plain tokens the spooler reads safely.
    std::vector<std::pair<std::string, std::string>> options;
};

// The arguments of lp after its name; the document comes on standard input.
std::vector<std::string> lp_args(const Job& job);

}  // namespace orlith_print
