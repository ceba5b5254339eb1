#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orlith_core/font_files.h"

namespace orlith_pdf_test {

// The system's font files, limited to those named: any other path reads as
// absent, so a test decides which faces exist.
class ChosenFontFiles final : public orlith_core::fonts::FontFiles {
public:
    explicit ChosenFontFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {}

    std::optional<std::vector<std::byte>> read(const std::string& path) const override {
        if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) return std::nullopt;
        return orlith_core::fonts::system_font_files().read(path);
    }
    std::optional<std::string> env(const char*) const override { return std::nullopt; }

    // Whether every chosen file is on this machine.
    bool all_present() const {
        return std::all_of(paths_.begin(), paths_.end(),
                           [](const std::string& path) { return std::filesystem::is_regular_file(path); });
    }

private:
    std::vector<std::string> paths_;
};

inline const std::string CARLITO = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
inline const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string DEJAVU_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline const std::string DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

}  // namespace orlith_pdf_test
