#include "orlith_xlsx/theme/kept.h"

#include "orlith_xlsx/theme/theme.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::theme {

std::string theme_part(const orlith_model::style::Theme& theme) {
    if (theme.kept) {
        orlith_model::style::Theme unkept = theme;
        unkept.kept.reset();
        if (unkept == theme.kept->as_read) return theme.kept->bytes;
    }
    return write_theme(theme);
}

std::string default_version_attr(const orlith_model::style::Theme& theme) {
    if (!theme.kept || theme.kept->default_version.empty()) return {};
    return " defaultThemeVersion=\"" + xml::esc_attr(theme.kept->default_version) + "\"";
}

}  // namespace orlith_xlsx::theme
