#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_print/tools.h"

namespace orlith_print {

// One print queue as the spooler lists it.
struct Printer {
    std::string name;  // the "-d" destination, exactly as listed
    bool is_default = false;
    bool operator==(const Printer&) const = default;
};

// The queues of the system spooler; empty when it cannot be asked. Blocks.
std::vector<Printer> printers(const Tools& tools = {});

// The parts of discovery, from the outputs of "lpstat -p -d" and "lpstat -e".
std::optional<std::string> default_destination(std::string_view listing);
std::vector<Printer> parse_lpstat(std::string_view listing, const std::optional<std::string>& default_name);
void parse_lpstat_e(std::string_view destinations, const std::optional<std::string>& default_name,
                    std::vector<Printer>& printers);
std::vector<Printer> printers_parsed(std::string_view listing, const std::optional<std::string>& destinations);

}  // namespace orlith_print
