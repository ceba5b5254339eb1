/*
 * Runs one edit as a whole or not at all: the body changes a draft workbook held in a `Ctx`, and
 * the document takes that draft only after the protection and array checks pass, the changed cells
 * are recalculated and the affected rows are refitted. An early return with an error drops the
 * draft and leaves the document's workbook as it was. No undo entry is made here; `execute_with`
 * compares workbook handles after the command and records one.
 */
#include "orlith_engine/cmd/edit_txn.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/row_height.h"
#include "orlith_engine/session.h"
#include "orlith_engine/tables/headers.h"

namespace orlith_engine::cmd {
namespace {

using Clock = std::chrono::steady_clock;

// Timing lines on standard error, when ORLITH_PROFILE is set at all.
class Profile {
public:
    Profile() {
        if (std::getenv("ORLITH_PROFILE")) start_ = Clock::now();
    }
    // Times count from construction, not from the line before: 2ms for the edit and then 5ms at `+
    // recalc` means 3ms of recalculation.
    void line(const std::string& text) const {
        if (!start_) return;
        const std::string out = text + elapsed_text(Clock::now() - *start_);
        std::fprintf(stderr, "%s\n", out.c_str());
    }
    void edit_line(std::size_t changed) const {
        if (!start_) return;
        const std::string out =
            "commit: edit " + elapsed_text(Clock::now() - *start_) + ", " + std::to_string(changed) + " changed";
        std::fprintf(stderr, "%s\n", out.c_str());
    }

private:
    std::optional<Clock::time_point> start_;
};

void refit_rows(Ctx& ctx) {
    // Past the limit only the rows already listed in `ctx.rows` are refitted, so a very large edit
    // does not measure each row it touched.
    if (ctx.changed.size() <= REFIT_LIMIT)
        for (const auto& [sheet, at] : ctx.changed) ctx.rows.emplace_back(sheet, at.row);
    std::sort(ctx.rows.begin(), ctx.rows.end());
    // `unique` drops equal neighbours only, hence the sort; edits to A5 and C5 of one sheet leave
    // row 5 once.
    ctx.rows.erase(std::unique(ctx.rows.begin(), ctx.rows.end()), ctx.rows.end());
    for (const auto& [sheet, row] : ctx.rows) auto_row_height(ctx.wb, sheet, row);
}

}  // namespace

orlith_core::Result<void, EngineError> run_txn(Session& session, HeaderSync headers, const TxnBody& body) {
    auto found = session.doc_mut();
    if (!found) return found.error();
    const std::uint64_t uid = (*found)->uid;
    const Profile profile;
    Ctx ctx{*(*found)->wb, {}, {}, (*found)->sel};
    if (auto done = body(ctx); !done) return done.error();
    // A body that reached the session may have moved the documents.
    const auto doc_at = std::find_if(session.docs.begin(), session.docs.end(),
                                     [&](const DocState& d) { return d.uid == uid; });
    // The document the edit began on is no longer in the session, so the draft has nowhere to go.
    if (doc_at == session.docs.end()) return EngineError(EngineError::NoWorkbook{});
    DocState& doc = *doc_at;
    if (headers == HeaderSync::Run) tables::sync_headers(ctx);
    // The check compares the draft with the workbook still installed, so it has to run before
    // `doc.wb` is replaced.
    if (!ctx.skip_protection)
        if (auto ok = check_protection(*doc.wb, ctx.wb.sheets, doc.unlocked_ranges); !ok) return ok.error();
    if (!ctx.recalc_all)
        if (auto ok = check_arrays(doc.wb->sheets, ctx.wb.sheets); !ok) return ok.error();
    profile.edit_line(ctx.changed.size());
    if (ctx.recalc_all || !ctx.changed.empty()) {
        DocState* const calculated[] = {&doc};
        session.calculate(calculated, [&] {
            const CalcDeadline deadline(doc.calc, session.calc_moment);
            if (ctx.recalc_all)
                doc.calc.recalc_edit(ctx.wb, doc.wb.get());
            else
                doc.calc.cells_changed(ctx.wb, ctx.changed);
        });
    }
    profile.line("commit: + recalc ");
    refit_rows(ctx);
    profile.line("commit: + rows ");
    doc.wb = WorkbookHandle(std::move(ctx.wb));
    doc.sel = std::move(ctx.sel);
    return {};
}

std::string elapsed_text(std::chrono::nanoseconds elapsed) {
    struct Unit {
        std::int64_t ns;
        std::int64_t digits;
        const char* name;
    };
    // Largest unit first, because the loop stops at the first one that fits.
    static constexpr Unit UNITS[] = {{1'000'000'000, 9, "s"}, {1'000'000, 6, "ms"}, {1'000, 3, "\u00b5s"}};
    const std::int64_t ns = elapsed.count();
    if (ns <= 0) return "0ns";
    for (const Unit& unit : UNITS) {
        if (ns < unit.ns) continue;
        std::string text = std::to_string(ns / unit.ns);
        std::string frac = std::to_string(ns % unit.ns);
        // Puts back the leading zeros `to_string` leaves out: 1,050,000ns has the remainder 50000,
        // padded to 050000 and trimmed to 05, which gives 1.05ms and not 1.5ms.
        frac.insert(0, static_cast<std::size_t>(unit.digits) - frac.size(), '0');
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        if (!frac.empty()) text += "." + frac;
        return text + unit.name;
    }
    return std::to_string(ns) + "ns";
}

}  // namespace orlith_engine::cmd
