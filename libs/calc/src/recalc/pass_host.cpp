/*
 * Serves an evaluator's reads during a recalculation pass, computing formulas on demand. A read of
 * a formula in the pass goes through compute_number to evaluate, which may read further formulas
 * in the same way; other cells come from the pass's spills or from the book. Flags per formula
 * number mark what is being visited and what is done, and finished values are kept for later
 * readers. Meeting a formula that is still being visited means a cycle. Once a stop is noticed,
 * unfinished formulas stay pending.
 */
#include "orlith_calc/recalc/pass_host.h"

#include <cassert>
#include <memory>
#include <pthread.h>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/recalc/fit_to_range.h"
#include "orlith_formula/scratch_tree.h"
#include "range_overlap.h"
#include "row_prefetch.h"
#include "stored_cells.h"

namespace orlith_calc::recalc {

using orlith_core::addr::CellRef;
using orlith_core::value::CellError;
using orlith_formula::ast::Expr;

namespace {

// Room kept below a nested computation for one formula's evaluation, its 400
// levels included, in builds with sanitizers as well.
constexpr std::uintptr_t STACK_RESERVE = 1536 * 1024;

// The lowest address this thread's stack may reach before a nested computation
// must stop; 0 when the thread cannot tell.
std::uintptr_t find_stack_floor() noexcept {
    // Filling the attributes may allocate, so they are destroyed whether or not the stack query
    // succeeds.
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    // Zero turns the address test off, leaving the nesting limit alone. With an 8 MiB stack the
    // floor lies 1.5 MiB above the low end, so 6.5 MiB remain for nesting.
    if (!known || size <= STACK_RESERVE) return 0;
    return reinterpret_cast<std::uintptr_t>(low) + STACK_RESERVE;
}

// Asked once per thread: the main thread's answer reads the process's memory map.
std::uintptr_t stack_floor() noexcept {
    thread_local const std::uintptr_t floor = find_stack_floor();
    return floor;
}

}  // namespace

// Flags and values get one slot per formula here, so the list must not grow afterwards. The book
// is held by pointer and must outlive the host. The stack floor is that of the constructing
// thread, so the host must compute on that thread.
PassHost::PassHost(const orlith_model::workbook::Workbook& workbook, const Formulas& formulas, std::uint64_t& rng,
                   double now)
    : formulas(formulas), rng(rng), now(now), book_(&workbook), flags_(formulas.size(), 0),
      values_(formulas.size()), stack_floor_(stack_floor()) {}

PassHost PassHost::make(const orlith_model::workbook::Workbook& workbook, const Formulas& formulas,
                        std::uint64_t& rng, double now) {
    return PassHost(workbook, formulas, rng, now);
}

std::unique_ptr<PassHost> PassHost::make_kept(const orlith_model::workbook::Workbook& workbook,
                                              const Formulas& formulas, std::uint64_t& rng, double now) {
    return std::unique_ptr<PassHost>(new PassHost(workbook, formulas, rng, now));
}

// The address of a local stands in for the stack pointer; the stack grows downwards, so lower
// means deeper.
bool PassHost::stack_exhausted() const noexcept {
    const char here = 0;
    return reinterpret_cast<std::uintptr_t>(&here) < stack_floor_;
}

Value PassHost::compute(const CellKey& cell) {
    const std::optional<std::size_t> n = formulas.number(cell);
    return n ? compute_number(*n) : sheet_value(cell.sheet, cell.cell);
}

// Next is both input and output, so a later call can resume. After a stop it still names the
// unfinished formula; after the deadline it names the one following. If the deadline passes on the
// last formula, the result is true because nothing is left.
bool PassHost::compute_from(std::size_t& next) {
    // Trees lie scattered over the heap: the roots a few formulas ahead are fetched
    // while this one computes, and so are their rows' cells, which formulas often read.
    constexpr std::size_t AHEAD = 8;
    RowPrefetch prefetch(*book_);
    std::uint32_t since_clock = 0;
    std::uint64_t clock_work = work_ + CHECK_EVERY;
    for (; next < formulas.size(); ++next) {
        const std::size_t n = next;
        if (n + AHEAD < formulas.size()) {
            __builtin_prefetch(formulas[n + AHEAD].tree);
            prefetch(formulas[n + AHEAD].key);
        }
        // A pending formula at the top computes at once; its value is kept, not copied out.
        if (pending(n)) evaluate(n);
        else compute_number(n);
        if (stopped_) return false;
        // The clock is read only after CLOCK_EVERY formulas or CHECK_EVERY units of work,
        // whichever comes first, so a few heavy formulas cannot put it off for long.
        if (!deadline_ || (++since_clock < CLOCK_EVERY && work_ < clock_work)) continue;
        since_clock = 0;
        clock_work = work_ + CHECK_EVERY;
        if (past_deadline()) return ++next == formulas.size();
    }
    return true;
}

bool PassHost::past_deadline() const noexcept {
    return deadline_ && std::chrono::steady_clock::now() >= *deadline_;
}

// The order of the tests matters: a finished value is returned even after a stop, and only an
// unfinished formula can count as a cycle.
Value PassHost::compute_number(std::size_t n) {
    const std::uint8_t flags = flags_[n];
    if (flags & COMPUTED) {
        // A value that came out of a cycle marks its reader as touched too, even though nothing is
        // recomputed.
        if (iterating && touched_cycle.contains(key_of(n))) touched = true;
        return values_[n];
    }
    // No new evaluation starts after a stop; the reader gets the stored value, and its own result
    // is discarded in turn.
    if (stopped_) return sheet_value(key_of(n).sheet, key_of(n).cell);
    // Nesting too deep, or too little stack, is answered like a cycle. The address test is skipped
    // at the top level, so a formula started there is still evaluated.
    if ((flags & VISITING) || nesting > MAX_NESTING || (nesting > 0 && stack_exhausted())) return cycle(key_of(n));
    if (nesting >= PRECOMPUTE_NESTING && !(flags & WALK_LEFT)) precompute_precedents(n);
    return evaluate(n);
}

const Value* PassHost::computed(const CellKey& cell) const noexcept {
    const std::optional<std::size_t> n = formulas.number(cell);
    return n && (flags_[*n] & COMPUTED) ? &values_[*n] : nullptr;
}

// Without iteration the cell is recorded and reads as a circular error. With iteration the cycle
// is the part of the stack from the cell to the top: if A, B and C are being visited and C reads
// B, then B and C are added and A is not.
Value PassHost::cycle(const CellKey& cell) {
    if (!iterating) {
        circular.push_back(cell);
        return Value::error(CellError::Circ);
    }
    touched = true;
    std::size_t from = stack.size();
    while (from > 0 && !(stack[from - 1] == cell)) --from;
    // The cell is not on the stack when the nesting limit brought it here, so it is added alone.
    if (from == 0) {
        cycle_cells.insert(cell);
    } else {
        for (std::size_t i = from - 1; i < stack.size(); ++i) cycle_cells.insert(stack[i]);
    }
    const Value* seeded = seed_values.find(cell);
    const Value seed = seeded ? *seeded : sheet_value(cell.sheet, cell.cell);
    // A first round has no usable value, so an empty cell or an earlier circular error counts as
    // 0. Other errors are kept as the seed.
    if (seed.is_empty() || (seed.is_error() && seed.as_error() == CellError::Circ)) return Value::number(0);
    return seed;
}

// The text is empty when the sheet or cell is absent, or when its formula is not held as text.
std::string_view PassHost::held_text(std::size_t n) const {
    const CellKey& key = key_of(n);
    const auto* sheet = book_->sheet(key.sheet);
    const auto* cell = sheet ? sheet->cells.get(key.cell.row, key.cell.col) : nullptr;
    if (!cell || !cell->formula || !cell->formula.held_as_text()) return {};
    return cell->formula.stored_text();
}

const Value& PassHost::evaluate_unparsed(std::size_t n) {
    // This object owns the tree and must live until evaluate returns.
    const orlith_formula::parser::ScratchTree parsed(held_text(n));
    if (parsed.tree()) return evaluate(n, *parsed.tree());
    // Text without a tree keeps the cell's stored value and is marked computed, so later readers
    // do not parse it again.
    flags_[n] |= COMPUTED;
    ++computed_count_;
    values_[n] = sheet_value(key_of(n).sheet, key_of(n).cell);
    return values_[n];
}

const Value& PassHost::evaluate(std::size_t n, const Expr& tree) {
    const auto& formula = formulas[n];
    const CellKey& cell = formula.key;
    flags_[n] |= VISITING;
    ++nesting;
    // The mark is set aside and cleared so that it shows only what this formula reads. It is
    // merged back at the end, which passes the touch on to the formula that asked.
    const bool touched_before = touched;
    touched = false;
    if (iterating) stack.push_back(cell);

    const auto sheet_index = static_cast<std::uint32_t>(cell.sheet);
    eval::Evaluator e(*this, sheet_index, cell.cell);
    e.shift = formula.shift;
    e.depth = 1;
    eval::Ev result = e.eval_inner(tree);
    Value value = result.is_value() ? std::move(result.as_value()) : e.deref(result);
    if (formula.array) value = fit_to_range(value, *formula.array);

    --nesting;
    charge(1);
    if (stopped_) {
        // Whatever the evaluation gave since the stop is unfinished: the cell stays pending.
        flags_[n] &= static_cast<std::uint8_t>(~VISITING);
        if (iterating && !stack.empty()) stack.pop_back();
        touched = touched_before;
        // The slot was not written, so after a stop the returned value is no result.
        return values_[n];
    }
    flags_[n] = static_cast<std::uint8_t>((flags_[n] & ~VISITING) | COMPUTED);
    ++computed_count_;
    if (iterating) {
        if (!stack.empty()) stack.pop_back();
        // Touch can differ between rounds, so a formula that no longer reads from a cycle is taken
        // out again.
        if (touched) touched_cycle.insert(cell);
        else touched_cycle.erase(cell);
    }
    touched = touched || touched_before;

    values_[n] = shape(cell, tree, std::move(value));
    return values_[n];
}

Value PassHost::cell_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    // Lookup hints are chosen by column, so reads that alternate between a few neighbouring
    // columns do not keep overwriting one another's hint.
    const std::uint32_t n = formulas.number(CellKey{sheet, {row, col}}, read_hints_[col % read_hints_.size()]);
    if (n != CellNumbers::NONE) return compute_number(n);
    return read_outside_pass(sheet, row, col);
}

Value PassHost::read_outside_pass(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    // A spill from this pass hides the stored value. With its anchor at row 2, column 2, a read of
    // row 4, column 3 takes element (2, 1).
    if (const auto covering = spills.empty() ? std::nullopt : spills.covering(sheet, row, col)) {
        if (iterating && touched_cycle.contains(CellKey{sheet, covering->anchor})) touched = true;
        const Value* element = covering->array->as_array().at(row - covering->anchor.row, col - covering->anchor.col);
        return element ? *element : Value();
    }
    return sheet_value(sheet, {row, col});
}

Value PassHost::sheet_value(std::uint64_t sheet, CellRef cell) const {
    const auto* s = book_->sheet(sheet);
    return s ? s->value(cell.row, cell.col) : Value();
}

void PassHost::check_limit() {
    // Without a stop request the next check is put out of reach.
    next_check_ = stop_request_ ? work_ + CHECK_EVERY : UINT64_MAX;
    poll_stop();
}

// A xorshift step with a multiplied output. The state must not be zero, since the shifts would
// keep it there. The top 53 bits are scaled by 2 to the power -53, so the result is at least 0 and
// below 1.
double PassHost::random() {
    std::uint64_t x = rng;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    rng = x;
    return static_cast<double>((x * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
}

std::optional<RangeRef> PassHost::used_range(std::uint32_t sheet) {
    if (const auto* known = used_ranges.find(sheet)) return *known;
    const auto* s = book_->sheet(sheet);
    const std::optional<RangeRef> used = s ? s->used_range() : std::nullopt;
    // An absent range is remembered as well, so an empty sheet is not measured again.
    used_ranges[sheet] = used;
    return used;
}


// Fills a row-major block in layers: plain stored values, stored spills, computed formulas, then
// this pass's spills. The layers must keep this order, since the last two overwrite what lies
// below. The range's corners must be in order.
std::vector<Value> PassHost::range_values(std::uint32_t sheet, const RangeRef& range) {
    const std::size_t cols = std::size_t{range.end.col} - range.start.col + 1;
    const std::size_t rows = std::size_t{range.end.row} - range.start.row + 1;
    const std::size_t cells = rows * cols;
    const auto* s = book_->sheet(sheet);
    if (!s) return std::vector<Value>(cells);
    const auto place = [&](std::uint32_t row, std::uint32_t col) {
        return std::size_t{row - range.start.row} * cols + (col - range.start.col);
    };

    // The charge follows the size of the range, not the number of filled cells, because each slot
    // is allocated.
    if (cells > 1) charge(cells);
    std::vector<Value> out(cells);
    std::vector<CellRef> formula_cells;
    StoredCells(s->cells, range).for_each([&](std::uint32_t row, std::uint32_t col, const auto& cell) {
        if (cell.formula) {
            formula_cells.push_back({row, col});
        } else {
            // The slot is still empty, which owns nothing: the copy is made over it,
            // without an assignment's temporary and swap.
            Value& slot = out[place(row, col)];
            assert(slot.is_empty());
            std::construct_at(&slot, cell.value);
        }
        return true;
    });
    const auto at = [&](std::uint32_t row, std::uint32_t col) -> Value& { return out[place(row, col)]; };

    for (const auto& [anchor, spilled] : *s->spill_ranges) {
        const auto both = intersection(spilled, range);
        if (!both) continue;
        for (std::uint32_t r = both->start.row; r <= both->end.row; ++r) {
            for (std::uint32_t c = both->start.col; c <= both->end.col; ++c) {
                Value& slot = at(r, c);
                // A plain stored value wins over a stored spill. Formula slots are still empty
                // here and may be filled, but the loop below overwrites them.
                if (!slot.is_empty()) continue;
                if (const Value* v = s->spill_ranges->value_at(r, c)) slot = *v;
            }
        }
    }
    // Runs before the pass's spills are laid down, so that a spill recorded while these formulas
    // compute is seen.
    for (const CellRef pos : formula_cells) at(pos.row, pos.col) = cell_value(sheet, pos.row, pos.col);

    spills.for_each_on_sheet(sheet, [&](CellRef anchor, const Value& array_value) {
        const auto& array = array_value.as_array();
        // Recorded spills lie inside the sheet.
        const auto target = spill_target(anchor, array);
        const auto both = target ? intersection(*target, range) : std::nullopt;
        if (!both) return;
        if (iterating && touched_cycle.contains(CellKey{sheet, anchor})) touched = true;
        for (std::uint32_t r = both->start.row; r <= both->end.row; ++r) {
            for (std::uint32_t c = both->start.col; c <= both->end.col; ++c) {
                // The anchor's slot already holds its own cell's value.
                if (r == anchor.row && c == anchor.col) continue;
                const Value* element = array.at(r - anchor.row, c - anchor.col);
                at(r, c) = element ? *element : Value();
            }
        }
    });
    return out;
}

// A false result means nothing was visited and the caller must read the range another way. The
// first sweep computes the formulas, so visits_stored_values is asked only once their results are
// settled; the second sweep then finds them ready.
bool PassHost::visit_range(std::uint32_t sheet, const RangeRef& range, eval::FunctionRef<bool(const Value&)> visit) {
    const auto* s = book_->sheet(sheet);
    if (!s) return false;
    const StoredCells stored(s->cells, range);
    stored.for_each([&](std::uint32_t row, std::uint32_t col, const auto& cell) {
        if (cell.formula) cell_value(sheet, row, col);
        return true;
    });
    if (!visits_stored_values(sheet, range)) return false;
    std::uint64_t visited = 0;
    stored.for_each([&](std::uint32_t row, std::uint32_t col, const auto& cell) {
        ++visited;
        return cell.formula ? visit(cell_value(sheet, row, col)) : visit(cell.value);
    });
    // Only the stored cells visited are charged, so a large and mostly empty range costs little.
    if (visited > 1) charge(visited);
    return true;
}

}  // namespace orlith_calc::recalc
