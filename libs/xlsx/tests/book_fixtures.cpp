#include "book_fixtures.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "zip_fixtures.h"

namespace orlith_xlsx::testing {

std::string rel(std::string_view id, std::string_view kind, std::string_view target, bool external) {
    return "<Relationship Id=\"" + std::string(id) + "\" Type=\"urn:t/" + std::string(kind) + "\" Target=\"" +
           std::string(target) + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

std::string rels(const std::vector<std::string>& items) {
    std::string out = "<Relationships>";
    for (const std::string& item : items) out += item;
    return out + "</Relationships>";
}

std::vector<Part> unpack(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (source) zip_source_free(source);
        ADD_FAILURE() << "not an archive";
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, data.data(), st.size);
            zip_fclose(file);
        }
        out.emplace_back(st.name, std::move(data));
    }
    zip_close(archive);
    return out;
}

std::vector<std::uint8_t> package_of(const std::vector<Part>& parts) {
    std::vector<NamedText> named;
    for (const auto& [name, text] : parts) named.emplace_back(name, text);
    return zip_parts(named);
}

std::vector<std::uint8_t> book(std::string_view body, const std::vector<std::string>& workbook_rels,
                               const std::vector<Part>& extra) {
    std::vector<Part> parts = {
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})},
        {"xl/workbook.xml", "<workbook xmlns:r=\"urn:r\">" + std::string(body) + "</workbook>"},
        {"xl/_rels/workbook.xml.rels", rels(workbook_rels)},
    };
    parts.insert(parts.end(), extra.begin(), extra.end());
    return package_of(parts);
}

std::string chart_frame_drawing(std::string_view rel_id) {
    return R"(<xdr:wsDr xmlns:xdr="urn:xdr" xmlns:a="urn:a" xmlns:r="urn:r" xmlns:c="urn:c"><xdr:oneCellAnchor>)"
           R"(<xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff>)"
           R"(</xdr:from><xdr:ext cx="3810000" cy="2857500"/><xdr:graphicFrame><a:graphic><a:graphicData )"
           R"(uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart r:id=")" +
           std::string(rel_id) + R"("/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>)"
           R"(</xdr:oneCellAnchor></xdr:wsDr>)";
}

std::string worksheet(std::string_view body) { return "<worksheet>" + std::string(body) + "</worksheet>"; }

read::Imported imported(const std::vector<std::uint8_t>& bytes) {
    auto read = read::read_xlsx(bytes);
    if (!read) {
        ADD_FAILURE() << read.error().display();
        return {orlith_model::workbook::Workbook::make(), {}};
    }
    return std::move(*read);
}

}  // namespace orlith_xlsx::testing
