#include "book_parts.h"

#include <cstdio>

#include "orlith_model/features/rich_text.h"
#include "run_xml.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::write {

std::string shared_strings_xml(const Sst& sst) {
    std::string out(xml::DECLARATION);
    out += "<sst xmlns=\"";
    out += uri::SPREADSHEET_MAIN;
    out += "\" count=\"" + std::to_string(sst.count) + "\" uniqueCount=\"" + std::to_string(sst.strings.size()) + "\">";
    for (const auto& text : sst.strings) {
        out += "<si>";
        const auto* runs = sst.rich != nullptr ? sst.rich->find(text) : nullptr;
        out += runs == nullptr ? xml::t_el(text.view()) : runs_xml(text.view(), *runs);
        out += "</si>";
    }
    out += "</sst>";
    return out;
}

std::string persons_xml(const std::vector<std::string>& persons) {
    std::string out(xml::DECLARATION);
    out += "<personList xmlns=\"";
    out += uri::THREADED_COMMENTS;
    out += "\" xmlns:x=\"";
    out += uri::SPREADSHEET_MAIN;
    out += "\">";
    for (std::size_t k = 0; k < persons.size(); ++k) {
        char id[64];
        std::snprintf(id, sizeof id, "{00000000-0000-4000-8002-%012llX}", static_cast<unsigned long long>(k));
        const std::string name = xml::esc_attr(persons[k]);
        out += "<person displayName=\"" + name + "\" id=\"" + id + "\" userId=\"" + name + "\" providerId=\"None\"/>";
    }
    out += "</personList>";
    return out;
}

std::string core_props_xml(const orlith_model::workbook::DocProps& props) {
    std::string out(xml::DECLARATION);
    out += "<cp:coreProperties xmlns:cp=\"";
    out += uri::CORE_PROPERTIES;
    out += "\" xmlns:dc=\"";
    out += uri::DC_ELEMENTS;
    out += "\" xmlns:dcterms=\"";
    out += uri::DC_TERMS;
    out += "\" xmlns:dcmitype=\"";
    out += uri::DCMI_TYPE;
    out += "\" xmlns:xsi=\"";
    out += uri::XML_SCHEMA_INSTANCE;
    out += "\">";
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"dc:title", &props.title},       {"dc:subject", &props.subject},         {"dc:creator", &props.author},
        {"cp:keywords", &props.keywords}, {"dc:description", &props.description},
    };
    for (const auto& [tag, text] : fields) {
        if (text->empty()) continue;
        out += "<" + std::string(tag) + ">" + xml::esc(*text) + "</" + std::string(tag) + ">";
    }
    out += "</cp:coreProperties>";
    return out;
}

std::string app_props_xml(const orlith_model::workbook::DocProps& props) {
    std::string out(xml::DECLARATION);
    out += "<Properties xmlns=\"";
    out += uri::EXTENDED_PROPERTIES;
    out += "\" xmlns:vt=\"";
    out += uri::VARIANT_TYPES;
    out += "\"><Application>Plenara Zarara</Application>";
    if (!props.company.empty()) out += "<Company>" + xml::esc(props.company) + "</Company>";
    out += "</Properties>";
    return out;
}

std::string dynamic_array_metadata_xml() {
    std::string out(xml::DECLARATION);
    out += "<metadata xmlns=\"";
    out += uri::SPREADSHEET_MAIN;
    out += "\" xmlns:xda=\"";
    out += uri::DYNAMIC_ARRAY;
    out += "\"><metadataTypes count=\"1\"><metadataType name=\"XLDAPR\" minSupportedVersion=\"120000\" copy=\"1\" "
           "pasteAll=\"1\" pasteValues=\"1\" merge=\"1\" splitFirst=\"1\" rowColShift=\"1\" clearFormats=\"1\" "
           "clearComments=\"1\" assign=\"1\" coerce=\"1\" cellMeta=\"1\"/></metadataTypes><futureMetadata "
           "name=\"XLDAPR\" count=\"1\"><bk><extLst><ext uri=\"{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}\">"
           "<xda:dynamicArrayProperties fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk></futureMetadata>"
           "<cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/></bk></cellMetadata></metadata>";
    return out;
}

std::string checkbox_bags_xml() {
    std::string out(xml::DECLARATION);
    out += "<FeaturePropertyBags xmlns=\"";
    out += uri::FEATURE_PROPERTY_BAG;
    out += "\" count=\"4\"><bag type=\"Checkbox\"/><bag type=\"XFControls\"><bagId k=\"CellControl\">0</bagId></bag>"
           "<bag type=\"XFComplement\"><bagId k=\"XFControls\">1</bagId></bag><bag type=\"XFComplements\">"
           "<a k=\"MappedFeaturePropertyBags\"><bagId>2</bagId></a></bag></FeaturePropertyBags>";
    return out;
}

}  // namespace orlith_xlsx::write
