/*
 * Turns a Job into lp's argument list. The fixed settings come first, in a set order, and the
 * caller's extra options follow once they pass the checks. Nothing is reported for an extra option
 * that is refused; it is just left out.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "orlith_print/job.h"

namespace orlith_print {
namespace {

// Options the fixed arguments already decide, or that would fight the document's own page size.
constexpr std::array<std::string_view, 6> RESERVED{"Duplex", "Collate", "PageSize", "PageRegion", "ImageableArea",
                                                    "PaperDimension"};

// A non-empty printable token of at most 64 bytes that lp cannot read as two options.
bool plain_token(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x21 && b <= 0x7E && c != '"' && c != '/' && c != ':' && c != '=';
    });
}

const char* sides(Duplex duplex) {
    switch (duplex) {
        case Duplex::Off: return "sides=one-sided";
        case Duplex::LongEdge: return "sides=two-sided-long-edge";
        case Duplex::ShortEdge: return "sides=two-sided-short-edge";
    }
    // Reached only by a value that is none of the enumerators.
    return "sides=one-sided";
}

}  // namespace

std::vector<std::string> lp_args(const Job& job) {
    std::vector<std::string> args;
    // Switch and value are separate arguments, so a name with spaces or a leading "-" needs no
    // quoting.
    if (job.printer) args.insert(args.end(), {"-d", *job.printer});
    // Copies of 0 become "1" and 5000 becomes "999".
    args.insert(args.end(), {"-n", std::to_string(std::clamp<std::uint32_t>(job.copies, 1, 999)), "-t", job.title});
    args.insert(args.end(), {"-o", job.collate ? "collate=true" : "collate=false"});
    if (job.duplex) args.insert(args.end(), {"-o", sides(*job.duplex)});
    if (job.grayscale) args.insert(args.end(), {"-o", "print-color-mode=monochrome"});
    args.insert(args.end(), {"-o", job.fit_to_page ? "print-scaling=auto-fit" : "fit-to-page=false"});
    for (const auto& [key, value] : job.options) {
        if (!plain_token(key) || !plain_token(value)) continue;
        // The comparison is exact, and it looks at the key alone, whatever the value.
        if (std::find(RESERVED.begin(), RESERVED.end(), key) != RESERVED.end()) continue;
        args.insert(args.end(), {"-o", key + "=" + value});
    }
    return args;
}

}  // namespace orlith_print
