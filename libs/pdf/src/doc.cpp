/*
 * Turns pages held in memory into the bytes of one PDF file, in two passes. The first closes open
 * graphics states, numbers the objects, measures the images, subsets the embedded faces and puts
 * the subsets' codes into the pages' content. The second writes the objects in number order,
 * noting where each begins for the cross-reference table at the end. References such as the page
 * list go out before the objects they name, so the numbers given in the first pass and those used
 * in the second must agree exactly.
 */
#include "orlith_pdf/doc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "embed.h"
#include "orlith_pdf/text.h"
#include "run_length.h"
#include "write_text.h"

namespace orlith_pdf {

namespace {

constexpr float LETTER_WIDTH = 612, LETTER_HEIGHT = 792;
constexpr float MIN_SIDE = 3, MAX_SIDE = 14400;
// The four bytes above 127 in the second line mark the file as binary, so that transfer tools
// don't treat it as text.
constexpr std::string_view HEADER = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
constexpr std::string_view PRODUCER = "Plenara Zarara PDF";
constexpr std::string_view DEFAULT_CREATOR = "Plenara Zarara";
// Room for an object's own text beside its streams and resource lists.
constexpr std::size_t OBJECT_ROOM = 320;

// Finiteness is tested first because clamp would hand a NaN straight back. A side of 1 becomes 3,
// 20000 becomes 14400, and a NaN width becomes 612.
float side(float value, float fallback) { return std::isfinite(value) ? std::clamp(value, MIN_SIDE, MAX_SIDE) : fallback; }

// The object numbers of one page's parts.
struct PageObjects {
    std::uint64_t first_image = 0;  // each image, then its soft mask when it has alpha
    std::uint64_t content = 0;
    std::uint64_t page = 0;
};

// The run-length-encoded sizes of an image's colours and alpha.
struct EncodedSizes {
    std::size_t rgb = 0;
    std::size_t alpha = 0;
};

// The file being written: one buffer, and each object's offset in it.
class FileOut {
public:
    // Object numbers start at 1, so the table has one slot more than there are objects; slot 0
    // stands for the free entry at its head.
    FileOut(std::size_t capacity, std::uint64_t objects) : offsets_(objects + 1) { bytes_.reserve(capacity); }

    void text(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void number(std::uint64_t value) {
        char buf[24];
        text(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, value).ptr));
    }
    // `encoded_size` must be what run_length_size gave for the same data, since the encoder writes
    // straight into the space made here. The pointer is taken after the resize, which may move the
    // buffer.
    void run_length(std::span<const std::uint8_t> data, std::size_t encoded_size) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + encoded_size);
        detail::run_length_into(data, bytes_.data() + at);
    }
    void object(std::uint64_t number, std::string_view body) {
        begin_object(number);
        text(body);
        end_object();
    }
    void begin_object(std::uint64_t number) {
        // Noted before any of the object's text, because a cross-reference entry must point at the
        // first digit of "7 0 obj". The number must not exceed the count given to the constructor.
        offsets_[number] = bytes_.size();
        this->number(number);
        text(" 0 obj\n");
    }
    void end_object() { text("\nendobj\n"); }

    // The cross-reference table, the trailer and the end of the file.
    std::vector<std::uint8_t> close() && {
        const std::size_t xref = bytes_.size();
        text("xref\n0 ");
        number(offsets_.size());
        text("\n0000000000 65535 f \n");
        // Readers find entries by position, so each takes exactly 20 bytes: ten digits, a space,
        // five digits, a space, a letter, a space and a newline. Offset 1234 gets six zeros in
        // front. An object never begun would be listed at offset 0, so each number laid out must
        // be written.
        for (std::size_t i = 1; i < offsets_.size(); ++i) {
            char digits[24];
            const auto length = std::size_t(std::to_chars(digits, digits + sizeof digits, offsets_[i]).ptr - digits);
            if (length < 10) text(std::string_view("0000000000", 10 - length));
            text(std::string_view(digits, length));
            text(" 00000 n \n");
        }
        text("trailer\n<< /Size ");
        number(offsets_.size());
        text(" /Root 1 0 R /Info 3 0 R >>\nstartxref\n");
        number(xref);
        text("\n%%EOF\n");
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint64_t> offsets_;
};

std::string info_dictionary(const Info& info) {
    std::string out = "<< /Producer " + pdf_text_string(PRODUCER) + " /Creator " +
                      pdf_text_string(info.creator.empty() ? DEFAULT_CREATOR : std::string_view(info.creator));
    if (!info.title.empty()) out += " /Title " + pdf_text_string(info.title);
    if (!info.author.empty()) out += " /Author " + pdf_text_string(info.author);
    return out + " >>";
}

// The sizes come from lay_out because /Length stands ahead of the data. An image with alpha takes
// two numbers, its soft mask being the one right after it.
void write_image(FileOut& out, std::uint64_t number, const ImageData& image, EncodedSizes sizes) {
    out.begin_object(number);
    out.text("<< /Type /XObject /Subtype /Image /Width ");
    out.number(image.width);
    out.text(" /Height ");
    out.number(image.height);
    out.text(" /ColorSpace /DeviceRGB /BitsPerComponent 8");
    if (image.alpha) {
        out.text(" /SMask ");
        out.number(number + 1);
        out.text(" 0 R");
    }
    out.text(" /Filter /RunLengthDecode /Length ");
    out.number(sizes.rgb);
    out.text(" >>\nstream\n");
    out.run_length(image.rgb, sizes.rgb);
    out.text("\nendstream");
    out.end_object();
    if (!image.alpha) return;
    out.begin_object(number + 1);
    out.text("<< /Type /XObject /Subtype /Image /Width ");
    out.number(image.width);
    out.text(" /Height ");
    out.number(image.height);
    out.text(" /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /RunLengthDecode /Length ");
    out.number(sizes.alpha);
    out.text(" >>\nstream\n");
    out.run_length(*image.alpha, sizes.alpha);
    out.text("\nendstream");
    out.end_object();
}

// Object numbers and sizes worked out before anything is written: Catalog 1,
// Pages 2, Info 3, the fonts used on any page from 4, then each page's parts,
// then five objects per embedded face.
struct Layout {
    std::vector<Font> fonts;
    std::string font_resources;  // the same on every page
    std::uint64_t first_face = 0;
    std::vector<PageObjects> pages;
    std::vector<EncodedSizes> images;  // every page's images in order
    std::uint64_t last_object = 3;
    std::size_t capacity = 0;  // the file's size, or a little more
};

// Two fonts in use take 4 and 5; a single page with one image that has alpha then takes 6 for the
// image, 7 for its mask, 8 for the content and 9 for the page; one embedded face takes 10 to 14,
// which makes last_object 14.
Layout lay_out(const std::deque<Page>& pages, std::size_t info_size, std::size_t embedded_faces) {
    Layout layout;
    std::uint64_t next = 4;
    for (unsigned i = 0; i < Font::COUNT; ++i) {
        if (std::none_of(pages.begin(), pages.end(), [i](const Page& p) { return p.fonts_used[i]; })) continue;
        // Undoes Font's index formula: 7 is family 1, bold and italic, named /F8. The name follows
        // the index even when earlier fonts are unused, while object numbers are handed out
        // without gaps.
        layout.fonts.push_back(Font(Family(i / 4), (i & 1) != 0, (i & 2) != 0));
        layout.font_resources += "/F" + std::to_string(i + 1) + " " + std::to_string(next++) + " 0 R ";
    }
    layout.pages.reserve(pages.size());
    std::size_t capacity = HEADER.size() + (3 + layout.fonts.size()) * OBJECT_ROOM + info_size;
    for (const Page& page : pages) {
        PageObjects& objects = layout.pages.emplace_back();
        objects.first_image = next;
        for (const ImageData& image : page.images) {
            next += image.alpha ? 2 : 1;
            const EncodedSizes sizes{detail::run_length_size(image.rgb),
                                     image.alpha ? detail::run_length_size(*image.alpha) : 0};
            layout.images.push_back(sizes);
            capacity += (image.alpha ? 2 : 1) * OBJECT_ROOM + sizes.rgb + sizes.alpha;
        }
        objects.content = next++;
        objects.page = next++;
        capacity += 2 * OBJECT_ROOM + page.content.size() + 32 * page.images.size() + 48 * page.opacities.size();
    }
    layout.first_face = next;
    // Names count from 1, as a glyph run's face number does, and each step skips the five objects
    // of one face.
    for (std::size_t k = 1; k <= embedded_faces; ++k, next += 5)
        layout.font_resources += "/E" + std::to_string(k) + " " + std::to_string(next) + " 0 R ";
    capacity += layout.font_resources.size() * pages.size() + 5 * OBJECT_ROOM * embedded_faces;
    layout.last_object = next - 1;
    // Allows 24 bytes for each page's entry in the page list and 20 for each cross-reference
    // entry. The total only feeds a reserve, so a low estimate costs a reallocation, not a wrong
    // file.
    layout.capacity = capacity + 24 * pages.size() + 20 * next + OBJECT_ROOM;
    return layout;
}

// The page's graphics states, one per opacity: " /ExtGState << /GS1 << /ca 0.5 /CA 1 >> … >>".
std::string opacity_resources(std::span<const Opacity> opacities) {
    std::string out = " /ExtGState << ";
    for (std::size_t k = 0; k < opacities.size(); ++k) {
        out.append("/GS").append(std::to_string(k + 1)).append(" << /ca ");
        // PDF wants opacity from 0 to 1, so 51 becomes 0.2 and 255 becomes 1.
        out.append(n(opacities[k].fill / 255.0f)).append(" /CA ").append(n(opacities[k].stroke / 255.0f));
        out.append(" >> ");
    }
    return out + ">>";
}

// A page's images, its content stream and the page object.
void write_page(FileOut& out, const Page& page, const PageObjects& objects, const Layout& layout,
                std::size_t& image_index) {
    std::string image_resources;
    std::uint64_t number = objects.first_image;
    for (std::size_t k = 0; k < page.images.size(); ++k) {
        // `image_index` runs on across pages, since the layout keeps all images' sizes in one
        // list; pages must therefore be written in the order they were laid out.
        write_image(out, number, page.images[k], layout.images[image_index++]);
        image_resources += "/Im" + std::to_string(k + 1) + " " + std::to_string(number) + " 0 R ";
        number += page.images[k].alpha ? 2 : 1;
    }
    out.begin_object(objects.content);
    out.text("<< /Length ");
    // Taken from the content as it stands now, so the closing "Q" lines must already be in it.
    out.number(page.content.size());
    out.text(" >>\nstream\n");
    out.text(page.content);
    out.text("endstream");
    out.end_object();

    out.begin_object(objects.page);
    out.text("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ");
    out.text(n(page.width));
    out.text(" ");
    out.text(n(page.height));
    out.text("] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC] /Font << ");
    out.text(layout.font_resources);
    out.text(">>");
    if (!image_resources.empty()) {
        out.text(" /XObject << ");
        out.text(image_resources);
        out.text(">>");
    }
    if (!page.opacities.empty()) out.text(opacity_resources(page.opacities));
    out.text(" >> /Contents ");
    out.number(objects.content);
    out.text(" 0 R >>");
    out.end_object();
}


// Turns the original glyph ids the pages show into the subsets' codes.
void rewrite_glyph_runs(Page& page, const std::vector<detail::EmbeddedFace>& faces) {
    for (const Page::GlyphRun& run : page.glyph_runs) {
        // Face numbers count from 1, hence the 1 taken off below; a run with no matching embedded
        // face keeps its digits.
        if (run.face == 0 || run.face > faces.size()) continue;
        const auto& codes = faces[run.face - 1].codes;
        for (std::uint32_t i = 0; i < run.count; ++i) {
            // Four digits are replaced by four, which keeps the offsets of later runs valid. If
            // glyph 65 has code 3 in the subset, "0041" becomes "0003"; a glyph without a code
            // becomes 0.
            const std::size_t at = run.offset + 4 * std::size_t{i};
            if (at + 4 > page.content.size()) break;
            std::uint32_t glyph = 0;
            std::from_chars(page.content.data() + at, page.content.data() + at + 4, glyph, 16);
            const auto found = codes.find(glyph);
            std::string hex;
            detail::append_hex4(hex, found != codes.end() ? found->second : 0);
            page.content.replace(at, 4, hex);
        }
    }
    // The content now holds codes, so going over these runs again would misread them as glyph ids.
    page.glyph_runs.clear();
}

}  // namespace

Page& PdfDoc::add_page(float width, float height) {
    // The first page fixes the choice of face table; changing `faces` later has no effect here.
    // The process's table is asked for only when none was set.
    if (!embedding_) embedding_ = std::make_shared<detail::Embedding>(faces != nullptr ? *faces : process_faces());
    Page& page = pages.emplace_back();
    // Sharing one embedding lets a single set of /E names serve all these pages.
    page.embedding = embedding_;
    page.width = side(width, LETTER_WIDTH);
    page.height = side(height, LETTER_HEIGHT);
    if (keep_marks) page.marks.emplace();
    return page;
}

// Null when add_page was never called and no page brought an embedding; finish then embeds no
// faces.
std::shared_ptr<detail::Embedding> PdfDoc::used_embedding() const {
    if (embedding_) return embedding_;
    for (const Page& page : pages) {
        if (page.embedding) return page.embedding;
    }
    return nullptr;
}

std::vector<std::uint8_t> PdfDoc::finish() && {
    if (pages.empty()) add_page(LETTER_WIDTH, LETTER_HEIGHT);
    for (Page& page : pages) {
        // Each unclosed save needs one "Q" and a newline, two bytes. This comes before lay_out,
        // which counts the content's size.
        page.content.reserve(page.content.size() + 2 * std::size_t{page.save_depth});
        for (std::uint32_t i = 0; i < page.save_depth; ++i) page.content += "Q\n";
        page.save_depth = 0;
    }
    const std::string info_text = info_dictionary(info);
    const std::shared_ptr<detail::Embedding> embedding = used_embedding();
    const std::size_t face_count = embedding ? embedding->used().size() : 0;
    const Layout layout = lay_out(pages, info_text.size(), face_count);
    std::vector<detail::EmbeddedFace> embedded;
    embedded.reserve(face_count);
    for (std::size_t k = 0; k < face_count; ++k) {
        const detail::Embedding::Used& used = embedding->used()[k];
        // Needs the layout's numbers, as each face is given the first of its five. The slot must
        // hold a loaded face, because the pointer is dereferenced directly.
        embedded.push_back(detail::embed_face(*embedding->faces().face(used.slot), used, layout.first_face + 5 * k));
    }
    // Must follow the subsetting, which produces the codes, and precede write_page, which copies
    // the content out.
    for (Page& page : pages) rewrite_glyph_runs(page, embedded);

    FileOut out(layout.capacity, layout.last_object);
    out.text(HEADER);
    out.begin_object(1);
    out.text("<< /Type /Catalog /Pages 2 0 R >>");
    out.end_object();
    out.begin_object(2);
    out.text("<< /Type /Pages /Kids [");
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        if (i > 0) out.text(" ");
        out.number(layout.pages[i].page);
        out.text(" 0 R");
    }
    out.text("] /Count ");
    out.number(pages.size());
    out.text(" >>");
    out.end_object();
    out.begin_object(3);
    out.text(info_text);
    out.end_object();
    for (std::size_t i = 0; i < layout.fonts.size(); ++i) {
        // Matches lay_out, which numbers the fonts from 4 in this same order.
        out.begin_object(4 + i);
        out.text("<< /Type /Font /Subtype /Type1 /BaseFont /");
        out.text(layout.fonts[i].base_name());
        out.text(" /Encoding /WinAnsiEncoding >>");
        out.end_object();
    }
    std::size_t image_index = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        write_page(out, pages[p], layout.pages[p], layout, image_index);
        // That page is in the file now; the document is being consumed.
        std::string().swap(pages[p].content);
        // Swapping with an empty temporary gives the memory back at once, where clear() would keep
        // it, so the pages shrink as the file grows.
        std::vector<ImageData>().swap(pages[p].images);
    }
    for (std::size_t k = 0; k < embedded.size(); ++k) {
        for (std::size_t i = 0; i < 5; ++i) out.object(layout.first_face + 5 * k + i, embedded[k].objects[i]);
    }
    return std::move(out).close();
}

}  // namespace orlith_pdf
