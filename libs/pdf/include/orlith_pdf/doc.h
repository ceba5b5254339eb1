#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "orlith_pdf/faces.h"
#include "orlith_pdf/page.h"

namespace orlith_pdf {

// The document's Info dictionary; empty texts are left out (an empty creator
// names this program).
struct Info {
    std::string title;
    std::string author;
    std::string creator;
};

// A PDF 1.7 document built in memory: add pages, draw on them, then finish once.
struct PdfDoc {
    std::deque<Page> pages;  // a deque: a page's reference outlives later add_page calls
    Info info;
    // Where text the standard fonts cannot show finds its faces; null for the
    // process's. Set before the first page.
    const FaceTable* faces = nullptr;
    // New pages keep their marks.
    bool keep_marks = false;

    // A new last page; a size that is not finite falls back to 612 × 792 points
    // and a finite one is clamped to 3 … 14400.
    Page& add_page(float width, float height);

    // The file's bytes; a document without pages gets one blank letter-size page.
    std::vector<std::uint8_t> finish() &&;

private:
    // The faces the pages' text used; pages placed without add_page bring their own.
    std::shared_ptr<detail::Embedding> used_embedding() const;
    std::shared_ptr<detail::Embedding> embedding_;  // shared by every page
};

}  // namespace orlith_pdf
