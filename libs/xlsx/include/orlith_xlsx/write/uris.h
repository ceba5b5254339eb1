#pragma once

#include <string_view>

// Namespace and relationship-type URIs of written packages.
namespace orlith_xlsx::write::uri {

// Also the prefix of the officeDocument relationship types.
inline constexpr std::string_view RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view PACKAGE_RELATIONSHIPS = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view CONTENT_TYPES = "http://schemas.openxmlformats.org/package/2006/content-types";

inline constexpr std::string_view SPREADSHEET_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view DRAWINGML_MAIN = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view SPREADSHEET_DRAWING =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr std::string_view CHART = "http://schemas.openxmlformats.org/drawingml/2006/chart";
inline constexpr std::string_view CHARTEX = "http://schemas.microsoft.com/office/drawing/2014/chartex";
// What a drawing's alternate content requires before it shows an extended chart frame:
// funnels need the later one.
inline constexpr std::string_view CHARTEX_2015_9_8 = "http://schemas.microsoft.com/office/drawing/2015/9/8/chartex";
inline constexpr std::string_view CHARTEX_2015_10_21 = "http://schemas.microsoft.com/office/drawing/2015/10/21/chartex";
inline constexpr std::string_view FEATURE_PROPERTY_BAG =
    "http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag";
inline constexpr std::string_view X14_MAIN = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
inline constexpr std::string_view XM_MAIN = "http://schemas.microsoft.com/office/excel/2006/main";
inline constexpr std::string_view DYNAMIC_ARRAY = "http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray";
inline constexpr std::string_view THREADED_COMMENTS =
    "http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments";
inline constexpr std::string_view RICH_DATA = "http://schemas.microsoft.com/office/spreadsheetml/2017/richdata";
inline constexpr std::string_view RICH_VALUE_REL_NS =
    "http://schemas.microsoft.com/office/spreadsheetml/2022/richvaluerel";

inline constexpr std::string_view CORE_PROPERTIES =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr std::string_view DC_ELEMENTS = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view DC_TERMS = "http://purl.org/dc/terms/";
inline constexpr std::string_view DCMI_TYPE = "http://purl.org/dc/dcmitype/";
inline constexpr std::string_view XML_SCHEMA_INSTANCE = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view EXTENDED_PROPERTIES =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr std::string_view VARIANT_TYPES = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

inline constexpr std::string_view CORE_PROPERTIES_REL =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view VBA_PROJECT_REL = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
inline constexpr std::string_view THREADED_COMMENT_REL =
    "http://schemas.microsoft.com/office/2017/10/relationships/threadedComment";
inline constexpr std::string_view MARKUP_COMPATIBILITY = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view REVISION_2014 = "http://schemas.microsoft.com/office/spreadsheetml/2014/revision";
inline constexpr std::string_view CHART_STYLE = "http://schemas.microsoft.com/office/drawing/2012/chartStyle";
inline constexpr std::string_view CHARTEX_REL = "http://schemas.microsoft.com/office/2014/relationships/chartEx";
inline constexpr std::string_view CHART_STYLE_REL = "http://schemas.microsoft.com/office/2011/relationships/chartStyle";
inline constexpr std::string_view CHART_COLOR_STYLE_REL =
    "http://schemas.microsoft.com/office/2011/relationships/chartColorStyle";
inline constexpr std::string_view PERSON_REL = "http://schemas.microsoft.com/office/2017/10/relationships/person";
inline constexpr std::string_view FEATURE_PROPERTY_BAG_REL =
    "http://schemas.microsoft.com/office/2022/11/relationships/FeaturePropertyBag";
inline constexpr std::string_view RICH_VALUE_REL =
    "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValue";
inline constexpr std::string_view RICH_VALUE_STRUCTURE_REL =
    "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValueStructure";
inline constexpr std::string_view RICH_VALUE_IMAGES_REL =
    "http://schemas.microsoft.com/office/2022/10/relationships/richValueRel";

}  // namespace orlith_xlsx::write::uri
