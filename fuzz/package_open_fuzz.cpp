// libFuzzer target: any bytes open as a package or fail with an IoError, every part
// and relationship list reads without a crash or a sanitizer report, and a part read
// whole and the same part streamed give the same bytes or the same error.

#include <zip.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/parse.h"

namespace op = orlith_xlsx::package;
using orlith_xlsx::IoError;

namespace {

// Small, so that budgets run out within one input.
constexpr op::Limits LIMITS{.entries = 64, .part = 1 << 16, .package = 1 << 18, .reserve = 1 << 12};

// The entry names as libzip lists them, found apart from the package's own index.
std::vector<std::string> entry_names(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return names;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && std::cmp_less(i, LIMITS.entries); ++i) {
        if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return names;
}

std::string shown(const IoError& error) { return "error " + error.display(); }

std::string whole(op::Package& package, const std::string& name) {
    const auto bytes = package.read_limited(name, LIMITS.part);
    if (!bytes) return shown(bytes.error());
    return *bytes ? "part " + **bytes : "absent";
}

std::string streamed(op::Package& package, const std::string& name, std::size_t step) {
    auto reader = package.read_stream(name, LIMITS.part);
    if (!reader) return shown(reader.error());
    if (!*reader) return "absent";
    std::string out = "part ";
    std::vector<char> buf(step);
    while (true) {
        const auto n = (*reader)->read(buf);
        if (!n) return shown(n.error());
        if (*n == 0) break;
        out.append(buf.data(), *n);
    }
    return out;
}

// The part parsed streamed and whole, and its relationships followed.
std::string explore(op::Package& package, const std::string& name) {
    std::string out;
    if (auto reader = package.read_stream(name, LIMITS.part); reader && *reader) {
        const auto tree = orlith_xlsx::xml::parse(**reader, {.element_budget = 4096});
        // A failed integrity check at the end of the data wins over what was parsed.
        const auto rest = (*reader)->finish();
        out += !rest ? shown(rest.error()) : tree ? "tree" : shown(tree.error());
    }
    const auto tree = package.read_xml(name);
    out += tree ? (*tree ? " tree" : " absent") : " " + shown(tree.error());
    if (const auto rels = package.rels(name)) {
        for (const op::Rel& rel : *rels) out += package.has(rel.target) ? " has" : " lacks";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto a = op::Package::open(bytes, LIMITS);
    auto b = op::Package::open(bytes, LIMITS);
    if (a.ok() != b.ok()) __builtin_trap();
    if (!a) return 0;

    std::vector<std::string> names = entry_names(bytes);
    names.push_back("");
    const std::size_t step = 1 + size % 4093;
    for (const std::string& name : names) {
        if (whole(*a, name) != streamed(*b, name, step)) __builtin_trap();
        if (a->read_total() != b->read_total()) __builtin_trap();

        // Both packages read the same again, so their totals stay in step.
        if (explore(*a, name) != explore(*b, name)) __builtin_trap();
    }
    return 0;
}
