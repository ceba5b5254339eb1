#include "orlith_core/font_files.h"

#include <array>
#include <initializer_list>
#include <span>

#include "orlith_core/utf8.h"

namespace orlith_core::fonts {
namespace {

using Folders = std::span<const std::string_view>;

constexpr std::string_view SYS = "/System/Library/Fonts";
constexpr std::string_view SUP = "/System/Library/Fonts/Supplemental";
constexpr std::array<std::string_view, 4> USR = {"/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts",
                         "/usr/share/fonts/TTF"};
constexpr std::array<std::string_view, 10> NOTO = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/google-noto-cjk",
                          "/usr/share/fonts/noto-cjk",      "/usr/share/fonts/truetype/noto",
                          "/usr/share/fonts/noto",          "/usr/share/fonts/truetype",
                          "/usr/share/fonts/TTF",           "/usr/share/fonts",
                          "/usr/local/share/fonts",         "/usr/local/share/fonts/noto-cjk"};

std::string join(std::string_view folder, std::string_view file) {
    std::string path(folder);
    path.append("/").append(file);
    return path;
}

// Builds one candidate list in order.
class List {
public:
    explicit List(const FontFiles& files)
        : files_(files), win_(env_text(files, "WINDIR").value_or("C:\\Windows") + "\\Fonts") {}

    List& path(std::string path, std::uint32_t index = 0) {
        list_.push_back({std::move(path), index});
        return *this;
    }
    List& sys(std::string_view file, std::uint32_t index = 0) { return path(join(SYS, file), index); }
    List& sup(std::string_view file) { return path(join(SUP, file)); }
    List& win(std::string_view file) { return path(win_ + "\\" + std::string(file)); }
    List& home(std::string_view file) { return path(home_fonts(file, files_)); }
    // For each folder, every file under it, folder by folder.
    List& each(Folders folders, std::initializer_list<std::string_view> files) {
        for (std::string_view folder : folders) {
            for (std::string_view file : files) path(join(folder, file));
        }
        return *this;
    }
    std::vector<FontCandidate> take() { return std::move(list_); }

private:
    const FontFiles& files_;
    std::string win_;
    std::vector<FontCandidate> list_;
};

struct CellFiles {
    std::string_view family, a, b, c, e, g, l, j;
};

constexpr std::array<CellFiles, 4> CELL_FILES = {{
    {"cell", "Calibri.ttf", "calibri.ttf", "Carlito-Regular.ttf", "Arial.ttf", "arial.ttf",
     "LiberationSans-Regular.ttf", "DejaVuSans.ttf"},
    {"cell-bold", "Calibri Bold.ttf", "calibrib.ttf", "Carlito-Bold.ttf", "Arial Bold.ttf", "arialbd.ttf",
     "LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    {"cell-italic", "Calibri Italic.ttf", "calibrii.ttf", "Carlito-Italic.ttf", "Arial Italic.ttf", "ariali.ttf",
     "LiberationSans-Italic.ttf", "DejaVuSans-Oblique.ttf"},
    {"cell-bold-italic", "Calibri Bold Italic.ttf", "calibriz.ttf", "Carlito-BoldItalic.ttf",
     "Arial Bold Italic.ttf", "arialbi.ttf", "LiberationSans-BoldItalic.ttf", "DejaVuSans-BoldOblique.ttf"},
}};

std::vector<FontCandidate> cell_candidates(const CellFiles& f, const FontFiles& files) {
    List list(files);
    list.path(join("/Library/Fonts", f.a)).home(f.a).win(f.b);
    for (std::string_view d : USR) list.path(join(join(d, "crosextra"), f.c)).path(join(join(d, "carlito"), f.c));
    list.home(f.c).sup(f.e).win(f.g);
    for (std::string_view d : USR) list.path(join(join(d, "liberation"), f.l)).path(join(join(d, "dejavu"), f.j));
    return list.take();
}

std::vector<FontCandidate> han_ja(const FontFiles& files) {
    return List(files)
        .win("YuGothR.ttc")
        .win("msgothic.ttc")
        .sys("ヒラギノ角ゴシック W3.ttc")
        .each(NOTO, {"NotoSansCJKjp-Regular.otf", "NotoSansCJK-Regular.ttc"})
        .take();
}

std::vector<FontCandidate> han_zh(const FontFiles& files) {
    return List(files)
        .win("msyh.ttc")
        .win("simsun.ttc")
        .win("simhei.ttf")
        .sys("Hiragino Sans GB.ttc")
        .sys("PingFang.ttc")
        .each(NOTO, {"NotoSansCJKsc-Regular.otf", "NotoSansCJK-Regular.ttc"})
        .each(NOTO, {"wqy/wqy-microhei.ttc", "wenquanyi/wqy-microhei.ttc", "wqy-microhei.ttc"})
        .take();
}

}  // namespace

std::optional<std::string> env_text(const FontFiles& files, const char* name) {
    std::optional<std::string> value = files.env(name);
    if (!value) return std::nullopt;
    for (std::size_t pos = 0; pos < value->size();) {
        const std::size_t start = pos;
        // A real U+FFFD takes three bytes; an invalid sequence reads as one.
        if (orlith_core::utf8::decode(*value, pos) == orlith_core::utf8::REPLACEMENT && pos - start == 1) {
            return std::nullopt;
        }
    }
    return value;
}

std::string home_fonts(std::string_view file_name, const FontFiles& files) {
    return env_text(files, "HOME").value_or("") + "/Library/Fonts/" + std::string(file_name);
}

std::vector<FallbackFace> fallback_faces(bool not_japanese, const FontFiles& files) {
    std::vector<FallbackFace> faces;
    if (not_japanese) {
        faces.push_back({"sys-cjk-han-zh", han_zh(files)});
        faces.push_back({"sys-cjk-han-ja", han_ja(files)});
    } else {
        faces.push_back({"sys-cjk-han-ja", han_ja(files)});
        faces.push_back({"sys-cjk-han-zh", han_zh(files)});
    }
    faces.push_back({"sys-cjk-hangul", List(files)
                                           .win("malgun.ttf")
                                           .sys("AppleSDGothicNeo.ttc")
                                           .each(NOTO, {"NotoSansCJKkr-Regular.otf", "NotoSansCJK-Regular.ttc"})
                                           .take()});
    static constexpr std::array<std::string_view, 4> SCRIPT = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                "/usr/share/fonts/truetype", "/usr/share/fonts"};
    faces.push_back({"sys-thai", List(files)
                                     .win("LeelawUI.ttf")
                                     .win("tahoma.ttf")
                                     .win("micross.ttf")
                                     .sup("Thonburi.ttc")
                                     .sys("SukhumvitSet.ttc")
                                     .each(SCRIPT, {"NotoSansThai-Regular.ttf", "tlwg/Garuda.ttf", "garuda/Garuda.ttf"})
                                     .take()});
    faces.push_back({"sys-hebrew",
                     List(files)
                         .win("david.ttf")
                         .win("frank.ttf")
                         .win("tahoma.ttf")
                         .sys("ArialHB.ttc")
                         .sys("SFHebrew.ttf")
                         .sup("Arial Hebrew.ttf")
                         .sup("David.ttf")
                         .sys("LucidaGrande.ttc")
                         .sys("Lucida Grande.ttc")
                         .each(SCRIPT, {"NotoSansHebrew-Regular.ttf", "dejavu/DejaVuSans.ttf", "freefont/FreeSans.ttf"})
                         .take()});
    faces.push_back({"sys-devanagari", List(files)
                                           .win("Nirmala.ttf")
                                           .win("mangal.ttf")
                                           .sys("Kohinoor.ttc")
                                           .each(SCRIPT, {"NotoSansDevanagari-Regular.ttf",
                                                          "lohit-devanagari/Lohit-Devanagari.ttf"})
                                           .take()});
    static constexpr std::array<std::string_view, 7> SYMBOLS = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu-sans-fonts",    "/usr/share/fonts/TTF",
        "/usr/share/fonts/dejavu",          "/usr/share/fonts/truetype/ttf-dejavu", "/usr/local/share/fonts/dejavu",
        "/usr/local/share/fonts"};
    static constexpr std::array<std::string_view, 6> SYMBOLS_2 = {
        "/usr/share/fonts/noto",         "/usr/share/fonts/truetype/noto",
        "/usr/share/fonts/opentype/noto", "/usr/share/fonts/google-noto-sans-symbols-2-fonts",
        "/usr/share/fonts/google-noto",  "/usr/local/share/fonts/noto"};
    faces.push_back({"sys-symbols", List(files)
                                        .win("seguisym.ttf")
                                        .path("/System/Library/Fonts/Apple Symbols.ttf")
                                        .each(SYMBOLS, {"DejaVuSans.ttf"})
                                        .take()});
    faces.push_back({"sys-symbols-2", List(files)
                                          .each(SYMBOLS_2, {"NotoSansSymbols2-Regular.ttf"})
                                          .take()});
    return faces;
}

std::vector<FontCandidate> named_candidates(std::string_view family, const FontFiles& files) {
    for (const CellFiles& cell : CELL_FILES) {
        if (cell.family == family) return cell_candidates(cell, files);
    }
    List list(files);
    if (family == "ui") {
        list.sys("SFNS.ttf").sys("HelveticaNeue.ttc").win("segoeui.ttf");
        list.each(USR, {"cantarell/Cantarell-Regular.otf", "noto/NotoSans-Regular.ttf", "dejavu/DejaVuSans.ttf",
                        "liberation/LiberationSans-Regular.ttf"});
        list.path("/usr/share/fonts/abattis-cantarell-fonts/Cantarell-Regular.otf")
            .path("/usr/share/fonts/google-noto/NotoSans-Regular.ttf")
            .path("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf")
            .path("/usr/share/fonts/liberation-sans-fonts/LiberationSans-Regular.ttf");
    } else if (family == "ui-bold") {
        list.sys("HelveticaNeue.ttc", 1).win("segoeuib.ttf");
        list.each(USR, {"noto/NotoSans-Bold.ttf", "dejavu/DejaVuSans-Bold.ttf", "liberation/LiberationSans-Bold.ttf"});
        list.path("/usr/share/fonts/google-noto/NotoSans-Bold.ttf")
            .path("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf")
            .path("/usr/share/fonts/liberation-sans-fonts/LiberationSans-Bold.ttf");
    } else if (family == "serif") {
        list.sup("Times New Roman.ttf").win("times.ttf");
        list.each(USR, {"liberation/LiberationSerif-Regular.ttf", "dejavu/DejaVuSerif.ttf"});
    } else if (family == "mono") {
        list.sys("SFNSMono.ttf").sys("Menlo.ttc").win("consola.ttf");
        list.each(USR, {"dejavu/DejaVuSansMono.ttf"});
    }
    return list.take();
}

}  // namespace orlith_core::fonts
