#include "orlith_xlsx/chart/write.h"

#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::chart {

std::string write_chart(const orlith_model::workbook::Workbook&, std::size_t, const orlith_model::features::Chart&) {
    return std::string(xml::DECLARATION) + "<c:chartSpace xmlns:c=\"" + std::string(write::uri::CHART) +
           "\"><c:chart><c:plotArea><c:layout/></c:plotArea></c:chart></c:chartSpace>";
}

}  // namespace orlith_xlsx::chart
