/*
 * Finds the print queues by running lpstat twice and reading its text. The first run lists the
 * printers and the default destination, and the second adds the destinations that the first did
 * not name. The parsing functions take plain text and start nothing, so they can be used without a
 * spooler. Output is made valid UTF-8 before it is parsed.
 */
#include "orlith_print/printers.h"

#include <algorithm>

#include "child.h"
#include "lossy_text.h"
#include "orlith_core/utf8.h"

namespace orlith_print {
namespace {

constexpr std::string_view DEFAULT_PREFIX = "system default destination:";
constexpr std::string_view PRINTER_PREFIX = "printer ";

// Calls `each` with every line, without its line feed and one carriage return before it.
template <typename F>
void for_each_line(std::string_view text, F each) {
    // Text that ends in a line feed gives no extra empty line after it, while empty lines in
    // between are passed on.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Without a default name nothing is marked as the default.
bool named(const std::optional<std::string>& default_name, std::string_view name) {
    return default_name && *default_name == name;
}

// The output of an lpstat run, decoded; none when it could not be started.
std::optional<std::string> lpstat_with(const Tools& tools, const std::vector<std::string>& args) {
    // The parsers look for English prefixes, so lpstat must not translate its messages.
    static const std::vector<std::string> C_LOCALE{"LC_ALL=C", "LANG=C", "SOFTWARE=Kestro"};
    auto started = child::start(tools.lpstat, args, child::environment_with(C_LOCALE), false, false);
    if (!started) return std::nullopt;
    std::string output, ignored;
    (void)child::drain(*started, output, ignored);
    (void)child::wait(started->pid);
    // Neither a read error nor the exit status matters here: an lpstat that lists a queue and then
    // exits with 1 still counts.
    return lossy(output);
}

}  // namespace

std::optional<std::string> default_destination(std::string_view listing) {
    std::optional<std::string> found;
    for_each_line(listing, [&](std::string_view line) {
        // The first matching line wins; later ones are ignored.
        if (found || line.size() < DEFAULT_PREFIX.size() || !line.starts_with(DEFAULT_PREFIX)) return;
        // A line with nothing after the prefix gives an empty name. That marks no printer, because
        // the parsers below never store an empty name.
        found = std::string(orlith_core::utf8::trim(line.substr(DEFAULT_PREFIX.size())));
    });
    return found;
}

std::vector<Printer> parse_lpstat(std::string_view listing, const std::optional<std::string>& default_name) {
    std::vector<Printer> printers;
    for_each_line(listing, [&](std::string_view line) {
        if (!line.starts_with(PRINTER_PREFIX)) return;
        std::string_view rest = line.substr(PRINTER_PREFIX.size());
        // "printer Office is idle." leaves "Office is idle." as rest, and the name runs to the
        // next blank: "Office".
        const auto begin = std::find_if_not(rest.begin(), rest.end(), is_blank);
        const auto end = std::find_if(begin, rest.end(), is_blank);
        // Only blanks followed the prefix, so there is no name to store.
        if (begin == end) return;
        std::string name(begin, end);
        // Compared before the name is moved into the list.
        const bool is_default = named(default_name, name);
        printers.push_back({std::move(name), is_default});
    });
    return printers;
}

void parse_lpstat_e(std::string_view destinations, const std::optional<std::string>& default_name,
                    std::vector<Printer>& printers) {
    for_each_line(destinations, [&](std::string_view line) {
        const std::string_view name = orlith_core::utf8::trim(line);
        if (name.empty()) return;
        // A queue already listed keeps its place and its mark. The check also covers names added
        // by this same call, so a destination given twice is appended once.
        if (std::any_of(printers.begin(), printers.end(), [&](const Printer& p) { return p.name == name; })) return;
        printers.push_back({std::string(name), named(default_name, name)});
    });
}

std::vector<Printer> printers_parsed(std::string_view listing, const std::optional<std::string>& destinations) {
    // Found in a pass of its own, because the default line may stand before or after the printer
    // lines.
    const auto default_name = default_destination(listing);
    auto printers = parse_lpstat(listing, default_name);
    if (destinations) parse_lpstat_e(*destinations, default_name, printers);
    return printers;
}

std::vector<Printer> printers(const Tools& tools) {
    const auto listing = lpstat_with(tools, {"-p", "-d"});
    if (!listing) return {};
    // If the second run cannot be started, the queues of the first are returned alone.
    return printers_parsed(*listing, lpstat_with(tools, {"-e"}));
}

}  // namespace orlith_print
