#pragma once

#include <array>
#include <optional>

#include "orlith_numfmt/render.h"

namespace orlith_numfmt::render::detail {

// One render_number call's per-token state, reused across calls on a thread so
// that rendering allocates nothing once warm.
struct Work {
    TokenOutputs outputs;
    // Text written just before a token; at most two tokens get one.
    std::vector<std::pair<std::size_t, std::string>> lead_ins;
    Replacements replacements;  // fraction layout only
    // The layout's placeholder lists: integer, fraction and exponent digits, or
    // whole number, numerator and denominator.
    std::array<std::vector<std::size_t>, 3> places;

    // Empty state for n tokens, keeping capacity.
    void reset(std::size_t n, bool fraction_layout);
};

// The thread's Work, or a private one while the thread's is in use or destroyed.
class WorkLease {
public:
    WorkLease(std::size_t n, bool fraction_layout);
    ~WorkLease();
    WorkLease(const WorkLease&) = delete;
    WorkLease& operator=(const WorkLease&) = delete;
    Work& get() noexcept { return *work_; }

private:
    std::optional<Work> own_;
    Work* work_ = nullptr;
    bool* in_use_ = nullptr;  // the thread's flag while its Work is leased
};

// A placeholder no digit reaches: a 0 shows "0", a ? a blank and a # nothing.
void show_unfilled(char32_t placeholder, std::string& out);

void collect_digit_indices(const std::vector<parse::Tok>& toks, std::size_t start, std::size_t end,
                           std::vector<std::size_t>& into);

// Joins the tokens' lead-ins and outputs into the result text.
void assemble(const parse::Section& section, const Work& work, Out& out);

void render_fraction(const parse::Section& section, double x, Work& work);

}  // namespace orlith_numfmt::render::detail
