#include "orlith_xlsx/richdata/write.h"

#include <string>
#include <vector>

#include "orlith_xlsx/richdata/image_type.h"
#include "orlith_xlsx/richdata/format.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::richdata {
namespace {

constexpr std::string_view METADATA_TYPE_FLAGS =
    " minSupportedVersion=\"120000\" copy=\"1\" pasteAll=\"1\" pasteValues=\"1\" merge=\"1\" splitFirst=\"1\" "
    "rowColShift=\"1\" clearFormats=\"1\" clearComments=\"1\" assign=\"1\"";

// Every picture's type, or the error that refuses the save.
orlith_core::Result<std::vector<ImageType>, IoError> checked(const PicturesOut& pictures) {
    if (pictures.pictures.size() > MAX_RECORDS) return IoError::too_large("too many cell pictures");
    std::vector<ImageType> types;
    types.reserve(pictures.pictures.size());
    std::uint64_t total = 0;
    for (const auto& picture : pictures.pictures) {
        const std::uint64_t size = picture->data.size();
        if (size > MAX_PART_BYTES || total + size > MAX_PICTURE_TOTAL) {
            return IoError::too_large("cell pictures exceed the 16 MiB image or 128 MiB workbook limit");
        }
        total += size;
        const auto type = image_type(picture->data);
        if (!type) {
            return IoError::invalid(
                "cell pictures must be PNG/JPEG with at most 8192 pixels per side and 16 million pixels");
        }
        types.push_back(*type);
    }
    return types;
}

std::string structures_xml() {
    std::string out(xml::DECLARATION);
    out += "<rvStructures xmlns=\"";
    out += write::uri::RICH_DATA;
    out += "\" count=\"1\"><s t=\"_localImage\"><k n=\"_rvRel:LocalImageIdentifier\" t=\"i\"/>"
           "<k n=\"CalcOrigin\" t=\"i\"/><k n=\"Text\" t=\"s\"/></s></rvStructures>";
    return out;
}

std::string metadata_xml(std::size_t count, bool dynamic_arrays) {
    const std::string n = std::to_string(count);
    const std::string_view type = dynamic_arrays ? "2" : "1";
    std::string out(xml::DECLARATION);
    out += "<metadata xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    out += "\" xmlns:rv=\"";
    out += write::uri::RICH_DATA;
    out += "\" xmlns:xda=\"";
    out += write::uri::DYNAMIC_ARRAY;
    out += "\"><metadataTypes count=\"";
    out += type;
    out += "\">";
    if (dynamic_arrays) {
        out += "<metadataType name=\"XLDAPR\"";
        out += METADATA_TYPE_FLAGS;
        out += " coerce=\"1\" cellMeta=\"1\"/>";
    }
    out += "<metadataType name=\"XLRICHVALUE\"";
    out += METADATA_TYPE_FLAGS;
    out += " cellMeta=\"0\"/></metadataTypes>";
    if (dynamic_arrays) {
        out += "<futureMetadata name=\"XLDAPR\" count=\"1\"><bk><extLst><ext uri=\"{BDBB8CDC-FA1E-496E-A857-"
               "3C3F30C029C3}\"><xda:dynamicArrayProperties fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk>"
               "</futureMetadata>";
    }
    out += "<futureMetadata name=\"XLRICHVALUE\" count=\"" + n + "\">";
    for (std::size_t k = 0; k < count; ++k) {
        out += "<bk><extLst><ext uri=\"";
        out += RICH_VALUE_EXT;
        out += "\"><rv:rvb i=\"" + std::to_string(k) + "\"/></ext></extLst></bk>";
    }
    out += "</futureMetadata>";
    if (dynamic_arrays) out += "<cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/></bk></cellMetadata>";
    out += "<valueMetadata count=\"" + n + "\">";
    for (std::size_t k = 0; k < count; ++k) {
        out += "<bk><rc t=\"";
        out += type;
        out += "\" v=\"" + std::to_string(k) + "\"/></bk>";
    }
    out += "</valueMetadata></metadata>";
    return out;
}

}  // namespace

orlith_core::Result<void, IoError> write(const PicturesOut& pictures, write::Out& out, write::Rels& workbook_rels) {
    const auto types = checked(pictures);
    if (!types) return types.error();
    const std::size_t n = pictures.pictures.size();

    std::string values(xml::DECLARATION);
    values += "<rvData xmlns=\"";
    values += write::uri::RICH_DATA;
    values += "\" count=\"" + std::to_string(n) + "\">";
    std::string images(xml::DECLARATION);
    images += "<richValueRels xmlns=\"";
    images += write::uri::RICH_VALUE_REL_NS;
    images += "\" xmlns:r=\"";
    images += write::uri::RELATIONSHIPS;
    images += "\">";
    write::Rels image_rels;
    for (std::size_t k = 0; k < n; ++k) {
        const auto& picture = *pictures.pictures[k];
        const ImageType type = (*types)[k];
        const std::string file = "cellImage" + std::to_string(k + 1) + "." + std::string(type.extension);
        out.default_type(type.extension, type.mime);
        out.part("xl/media/" + file, std::string(picture.data.begin(), picture.data.end()));
        images += "<rel r:id=\"" + image_rels.add("image", "../media/" + file) + "\"/>";
        values += "<rv s=\"0\"><v>" + std::to_string(k) + "</v><v>5</v><v>" + xml::esc(picture.alt) + "</v></rv>";
    }
    values += "</rvData>";
    images += "</richValueRels>";

    out.part("xl/richData/rdrichvalue.xml", std::move(values), "application/vnd.ms-excel.rdRichValue+xml");
    workbook_rels.add_uri(write::uri::RICH_VALUE_REL, "richData/rdrichvalue.xml");
    out.part("xl/richData/rdrichvaluestructure.xml", structures_xml(),
             "application/vnd.ms-excel.rdRichValueStructure+xml");
    workbook_rels.add_uri(write::uri::RICH_VALUE_STRUCTURE_REL, "richData/rdrichvaluestructure.xml");
    out.part("xl/richData/richValueRel.xml", std::move(images), "application/vnd.ms-excel.richvaluerel+xml");
    workbook_rels.add_uri(write::uri::RICH_VALUE_IMAGES_REL, "richData/richValueRel.xml");
    out.part("xl/richData/_rels/richValueRel.xml.rels", image_rels.xml());

    out.part("xl/metadata.xml", metadata_xml(n, out.dynamic_arrays),
             "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml");
    workbook_rels.add("sheetMetadata", "metadata.xml");
    return {};
}

}  // namespace orlith_xlsx::richdata
