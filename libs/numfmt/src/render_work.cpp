/*
 * Lends each render a set of per-token buffers. WorkLease takes the thread's Work if it is free,
 * otherwise one stored in the lease itself, and resets it before use; its destructor gives the
 * thread's Work back by clearing the flag.
 */
#include "render_work.h"

namespace orlith_numfmt::render::detail {

namespace {

// A plain flag stays readable while the thread's destructors run.
thread_local bool thread_work_destroyed = false;

struct ThreadWork {
    Work work;
    bool in_use = false;
    ~ThreadWork() { thread_work_destroyed = true; }
};

ThreadWork* thread_work() {
    // Checked before holder is named, since using it after its destructor has run is undefined.
    if (thread_work_destroyed) return nullptr;
    thread_local ThreadWork holder;
    return &holder;
}

}  // namespace

void Work::reset(std::size_t n, bool fraction_layout) {
    // Buffers only grow: after 10 tokens, a call with 3 still sees size 10, so size is not the
    // token count.
    if (outputs.size() < n) outputs.resize(n);
    for (std::size_t i = 0; i < n; ++i) outputs[i].clear();
    lead_ins.clear();
    if (fraction_layout) {
        if (replacements.size() < n) replacements.resize(n);
        for (std::size_t i = 0; i < n; ++i) replacements[i].reset();
    }
    for (auto& p : places) p.clear();
}

WorkLease::WorkLease(std::size_t n, bool fraction_layout) {
    ThreadWork* shared = thread_work();
    if (shared && !shared->in_use) {
        shared->in_use = true;
        in_use_ = &shared->in_use;
        work_ = &shared->work;
    } else {
        work_ = &own_.emplace();
    }
    work_->reset(n, fraction_layout);
}

WorkLease::~WorkLease() {
    // Null for a private Work, so a nested lease cannot free the outer one's.
    if (in_use_) *in_use_ = false;
}

void collect_digit_indices(const std::vector<parse::Tok>& toks, std::size_t start, std::size_t end,
                           std::vector<std::size_t>& into) {
    into.clear();
    for (std::size_t i = start; i < end && i < toks.size(); ++i) {
        if (toks[i].kind == parse::Tok::Digit) into.push_back(i);
    }
}

}  // namespace orlith_numfmt::render::detail
