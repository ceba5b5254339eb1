#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orlith_pdf/faces.h"

namespace orlith_pdf::detail {

// The faces a document's text uses, each with its resource number /E{k}, k
// from 1 in order of first use, and the glyphs drawn from it.
class Embedding {
public:
    explicit Embedding(const FaceTable& faces) : faces_(faces) {}

    const FaceTable& faces() const noexcept { return faces_; }

    struct Used {
        std::uint32_t slot = 0;
        std::map<std::uint32_t, char32_t> glyphs;  // glyph → the first character drawn with it
    };
    const std::vector<Used>& used() const noexcept { return used_; }

    // The face's k, given on first use.
    std::uint32_t resource(std::uint32_t slot);
    void use(std::uint32_t k, std::uint32_t glyph, char32_t c) { used_[k - 1].glyphs.emplace(glyph, c); }

private:
    const FaceTable& faces_;
    std::vector<Used> used_;
};

// A used face ready to write: the code content streams show for each glyph,
// and its five objects (Type0 font, CIDFont, descriptor, font program,
// ToUnicode), each the text between "obj" and "endobj".
struct EmbeddedFace {
    std::map<std::uint32_t, std::uint32_t> codes;  // original glyph → code
    std::array<std::string, 5> objects;
};

// Subsets the face to glyph 0 and the glyphs used, numbering its objects from
// `first_object`.
EmbeddedFace embed_face(const LoadedFace& face, const Embedding::Used& used, std::uint64_t first_object);

// The six capitals before a subset's font name, from its glyph set.
std::string subset_tag(const LoadedFace& face, const Embedding::Used& used);

}  // namespace orlith_pdf::detail
