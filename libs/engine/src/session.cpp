#include "orlith_engine/session.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <unordered_set>
#include <vector>

namespace orlith_engine {
namespace {

using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// A new workbook has at least one sheet and at most this many.
constexpr std::uint64_t MAX_NEW_SHEETS = 255;

std::string book_title(std::uint64_t n) {
    char digits[24];
    return "Book" + std::string(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// A handle to each sheet a closed document held, which a dialog or a menu's cache may
// still share, directly or through a workbook. The sheets hold nearly all of its memory.
struct Remains {
    std::vector<orlith_model::workbook::SheetHandle> sheets;

    explicit Remains(const DocState& doc) {
        std::unordered_set<const void*> seen;
        const auto keep = [&](const WorkbookHandle& book) {
            for (const auto& sheet : book->sheets)
                if (seen.insert(&*sheet).second) sheets.push_back(sheet);
        };
        keep(doc.wb);
        keep(doc.saved);
        for (const auto* history : {&doc.undo, &doc.redo})
            for (const HistoryEntry& entry : *history) keep(entry.wb);
    }

    bool shared() const {
        return std::ranges::any_of(sheets, [](const auto& sheet) { return !sheet.unique(); });
    }
};

}  // namespace

orlith_core::Result<DocState*, EngineError> Session::doc_mut() {
    if (DocState* doc = active_doc()) return doc;
    return EngineError(EngineError::NoWorkbook{});
}

orlith_core::Result<const DocState*, EngineError> Session::doc() const {
    if (const DocState* doc = active_doc()) return doc;
    return EngineError(EngineError::NoWorkbook{});
}

std::size_t Session::new_workbook() {
    // Only documents without a path hold a "Book{n}" title.
    std::uint64_t n = 1;
    while (std::any_of(docs.begin(), docs.end(),
                       [&](const DocState& doc) { return !doc.path && doc.title == book_title(n); }))
        ++n;

    Workbook book = Workbook::make();
    const std::uint64_t wanted = std::min(prefs.sheets_in_new_workbook, MAX_NEW_SHEETS);
    while (book.sheets.size() < wanted) book.sheets.emplace_back(Sheet::make(book.next_sheet_name()));

    docs.push_back(DocState::make(std::move(book), std::nullopt, book_title(n)));
    active = docs.size() - 1;
    return active;
}

const DocState* Session::calculating() const noexcept {
    for (const DocState& doc : docs)
        if (doc.calculating()) return &doc;
    return nullptr;
}

bool Session::continue_calculation(std::chrono::milliseconds slice) {
    std::vector<DocState*> going;
    for (DocState& doc : docs)
        if (doc.calculating()) going.push_back(&doc);
    if (going.empty()) return false;
    // Each goes on for its share of the slice, beginning with the next one in
    // turn: a long formula of one delays the others by a slice at most.
    const auto share = slice / static_cast<std::chrono::milliseconds::rep>(going.size());
    const std::size_t first = calc_turn++ % going.size();
    calculate(going, [&] {
        for (std::size_t i = 0; i < going.size(); ++i) going[(first + i) % going.size()]->resume_calculation(share);
    });
    return calculating() != nullptr;
}

void Session::calculate(std::span<DocState* const> docs, const std::function<void()>& work) {
    if (!hold_runner || holding_calculation) {
        work();
        return;
    }
    // The calculations' own flags end a formula under evaluation; this one says a stop came.
    std::atomic<bool> stopped{false};
    stopped_in_hold = {nlohmann::json::array(), 0};
    holding_calculation = true;
    try {
        hold_runner(work, [&] {
            stopped.store(true, std::memory_order_relaxed);
            for (DocState* doc : docs) doc->calc.stop();
        });
    } catch (...) {
        holding_calculation = false;
        throw;
    }
    holding_calculation = false;
    // A stop that came before a run began is forgotten by that run: stopped here, between runs, it holds.
    if (stopped.load(std::memory_order_relaxed)) stopped_in_hold = stop_calculations(docs);
}

std::pair<nlohmann::json, std::size_t> Session::stop_calculations(std::span<DocState* const> docs) {
    nlohmann::json stopped = nlohmann::json::array();
    std::size_t left = 0;
    for (DocState* doc : docs) {
        if (doc->calc.unfinished.empty() || !(doc->calculating() || doc->calc.held())) continue;
        // The workbook stays as it is: its mode, its values and whether it is edited.
        doc->calc.stop();
        stopped.push_back(doc->display_title());
        left += doc->calc.unfinished.size();
    }
    if (!stopped.empty())
        requests.emplace_back(UiRequest::ShowNotice{
            "Calculation stopped with " + std::to_string(left) + (left == 1 ? " cell" : " cells") +
                " left to calculate. The calculation mode is unchanged. Press F9 or edit a cell to calculate the rest.",
            left});
    return {std::move(stopped), left};
}

void Session::close_document(std::size_t index) {
    if (index >= docs.size()) return;
    std::erase(hidden_windows, docs[index].uid);
    // The disposer frees the document, then holds the handles of what it shared until they
    // are the last, so its pages go back whoever lets go of them first.
    auto remains = std::make_shared<Remains>(docs[index]);
    closed_docs.drop(std::make_shared<DocState>(std::move(docs[index])));
    closed_docs.drop_when_unshared(remains, [held = remains.get()] { return held->shared(); });
    docs.erase(docs.begin() + static_cast<std::ptrdiff_t>(index));
    if (active >= docs.size()) active = docs.empty() ? 0 : docs.size() - 1;
}

}  // namespace orlith_engine
