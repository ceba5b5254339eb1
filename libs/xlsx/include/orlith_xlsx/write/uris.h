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
inline constexpr std::string_view FEATURE_PROPERTY_BAG =
    "http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag";

inline constexpr std::string_view CORE_PROPERTIES_REL =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view VBA_PROJECT_REL = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";

}  // namespace orlith_xlsx::write::uri
