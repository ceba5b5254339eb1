#include "orlith_xlsx/chartex/write.h"

#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::chartex {

std::string write_chartex(const orlith_model::workbook::Workbook&, std::size_t, const orlith_model::features::Chart&,
                          std::vector<std::string>&) {
    return std::string(xml::DECLARATION) + "<cx:chartSpace xmlns:cx=\"" + std::string(write::uri::CHARTEX) +
           "\"><cx:chartData/><cx:chart><cx:plotArea><cx:plotAreaRegion/></cx:plotArea></cx:chart></cx:chartSpace>";
}

std::string style_xml() {
    return std::string(xml::DECLARATION) + "<cs:chartStyle xmlns:cs=\"" + std::string(write::uri::CHART_STYLE) +
           "\" xmlns:a=\"" + std::string(write::uri::DRAWINGML_MAIN) + "\"/>";
}

std::string colors_xml() {
    return std::string(xml::DECLARATION) + "<cs:colorStyle xmlns:cs=\"" + std::string(write::uri::CHART_STYLE) +
           "\" xmlns:a=\"" + std::string(write::uri::DRAWINGML_MAIN) + "\" meth=\"cycle\" id=\"10\"/>";
}

}  // namespace orlith_xlsx::chartex
