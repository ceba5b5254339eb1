/*
 * Reads and changes the print settings through JSON. A request passes a key check and a busy
 * check, then the given values are checked and put into local copies of the state, which are
 * written back after the last check has passed. A request that fails therefore leaves the chosen
 * printer, copies, duplex and grayscale as they were. One that succeeds, an empty object included,
 * is answered with the whole state as built by report.
 */
#include "orlith_ui/printing/settings.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orlith_ui::printing {
namespace {

using json = nlohmann::json;

constexpr std::array<std::string_view, 5> KEYS{"printer", "copies", "duplex", "grayscale", "refresh"};

struct DuplexName {
    std::optional<Duplex> duplex;
    std::string_view name;
};
constexpr std::array<DuplexName, 4> DUPLEX_NAMES{{{std::nullopt, "printerDefault"},
                                                  {Duplex::Off, "off"},
                                                  {Duplex::LongEdge, "longEdge"},
                                                  {Duplex::ShortEdge, "shortEdge"}}};

// Falls back to printerDefault for a value the table lacks, so the result is a name that the
// duplex setting accepts in turn.
std::string_view duplex_name(const std::optional<Duplex>& duplex) {
    for (const auto& d : DUPLEX_NAMES)
        if (d.duplex == duplex) return d.name;
    return "printerDefault";
}

json report(const State& state) {
    json printers = json::array();
    for (const auto& p : state.printers) printers.push_back({{"default", p.is_default}, {"name", p.name}});
    // While no status is set, status reads idle and detail is an empty string, so both keys hold
    // strings in either case.
    return {{"busy", state.job_pending()},
            {"copies", state.copies},
            {"detail", state.status ? std::string(status_detail(*state.status)) : std::string()},
            {"discovering", state.discovering()},
            {"duplex", duplex_name(state.duplex)},
            {"grayscale", state.grayscale},
            {"printer", state.printer},
            {"printers", std::move(printers)},
            {"ready", state.ready()},
            {"status", state.status ? std::string(status_name(*state.status)) : std::string("idle")}};
}

}  // namespace

orlith_core::Result<json> settings(State& state, const json& params, const DiscoveryService& discover) {
    using orlith_core::fail;
    if (!params.is_object()) return fail("print settings must be an object");
    for (const auto& [key, value] : params.items())
        if (std::find(KEYS.begin(), KEYS.end(), key) == KEYS.end())
            return fail("unknown print setting; use printer, copies, duplex, grayscale or refresh");
    // An empty object passes while a job is pending, so progress can still be read during a
    // submission.
    if (!params.empty() && state.job_pending())
        return fail("wait for the active print submission before changing settings");

    std::string printer = state.printer;
    std::uint32_t copies = state.copies;
    std::optional<Duplex> duplex = state.duplex;
    bool grayscale = state.grayscale;
    if (const auto it = params.find("printer"); it != params.end()) {
        // The string test comes first because get_ref throws on another type. An empty printer
        // list matches no name, so a printer can't be chosen before discovery has delivered one.
        const bool listed = it->is_string() && std::any_of(state.printers.begin(), state.printers.end(),
                                                           [&](const Printer& p) { return p.name == it->get_ref<const std::string&>(); });
        if (!listed) return fail("printer must be a name from the discovered list");
        printer = it->get<std::string>();
    }
    if (const auto it = params.find("copies"); it != params.end()) {
        // An integer as written: 2.0 or 1e2 fail even though their values are whole.
        const bool whole = it->is_number_integer();
        // The unsigned branch subtracts first, so 0 wraps to the largest value and fails, 1 gives
        // 0 and 999 gives 998, which pass, and 1000 gives 999, which fails. A negative number
        // takes the signed branch and fails its lower bound.
        const bool in_range = whole && (it->is_number_unsigned() ? it->get<std::uint64_t>() - 1 < 999
                                                                 : it->get<std::int64_t>() >= 1 &&
                                                                       it->get<std::int64_t>() <= 999);
        if (!in_range) return fail("copies must be an integer from 1 to 999");
        copies = static_cast<std::uint32_t>(it->get<std::int64_t>());
    }
    if (const auto it = params.find("duplex"); it != params.end()) {
        const auto found = std::find_if(DUPLEX_NAMES.begin(), DUPLEX_NAMES.end(), [&](const DuplexName& d) {
            // Both null and printerDefault lead to the entry without a duplex value.
            return it->is_null() ? !d.duplex : it->is_string() && it->get_ref<const std::string&>() == d.name;
        });
        if (found == DUPLEX_NAMES.end()) return fail("duplex must be printerDefault, off, longEdge or shortEdge");
        duplex = found->duplex;
    }
    if (const auto it = params.find("grayscale"); it != params.end()) {
        if (!it->is_boolean()) return fail("grayscale must be a boolean");
        grayscale = it->get<bool>();
    }
    if (const auto it = params.find("refresh"); it != params.end()) {
        if (!it->is_boolean()) return fail("refresh must be a boolean");
        // Refresh comes after the other checks because it starts work that a later failure could
        // not take back.
        if (it->get<bool>()) {
            if (!discover) return fail("native printer discovery is unavailable here");
            if (!state.refresh(discover)) return fail("printer discovery or submission is already active");
        }
    }
    state.printer = std::move(printer);
    state.copies = copies;
    state.duplex = duplex;
    state.grayscale = grayscale;
    return report(state);
}

}  // namespace orlith_ui::printing
