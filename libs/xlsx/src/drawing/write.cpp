#include "orlith_xlsx/drawing/write.h"

#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::drawing {

std::string write_drawing(const orlith_model::sheet::Sheet&, const orlith_model::style::Theme&,
                          const std::vector<Obj>&) {
    return std::string(xml::DECLARATION) + "<xdr:wsDr xmlns:xdr=\"" + std::string(write::uri::SPREADSHEET_DRAWING) +
           "\" xmlns:a=\"" + std::string(write::uri::DRAWINGML_MAIN) + "\"/>";
}

}  // namespace orlith_xlsx::drawing
