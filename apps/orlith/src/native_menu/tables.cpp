#include "native_menu/tables.h"

namespace orlith::native_menu {

namespace {

constexpr Entry SEP = {SEPARATOR, "", ""};

constexpr Entry FILE_MENU[] = {
    {"New Workbook", "file.new", "CMD+N"},
    {"New from Sample\u2026", "dialog:start", ""},
    {"Open\u2026", "file.open", "CMD+O"},
    SEP,
    {"Close", "file.close", "CMD+W"},
    {"Save", "file.save", "CMD+S"},
    {"Save As\u2026", "file.saveAs", "CMD+SHIFT+S"},
    {"Export as PDF\u2026", "file.exportPdf", ""},
    {"Export as CSV\u2026", "dialog:saveCopy:csv", ""},
    {"Save as Web Page\u2026", "dialog:saveCopy:html", ""},
    SEP,
    {"Page Setup\u2026", "dialog:pageSetup", ""},
    {"Print\u2026", "file.print", "CMD+P"},
    SEP,
    {"Properties\u2026", "dialog:backstage:info", ""},
};

constexpr Entry EDIT_MENU[] = {
    {"Undo", "edit.undo", ""},
    {"Redo", "edit.redo", ""},
    SEP,
    {"Cut", "edit.cut", ""},
    {"Copy", "edit.copy", ""},
    {"Paste", "edit.paste", ""},
    {"Paste Special\u2026", "dialog:pasteSpecial", "CTRL+CMD+V"},
    SEP,
    {"Fill Down", "edit.fillDown", ""},
    {"Fill Right", "edit.fillRight", ""},
    {"Series\u2026", "dialog:series", ""},
    {"Flash Fill", "edit.flashFill", ""},
    SEP,
    {"Clear All", "edit.clearAll", ""},
    {"Clear Formats", "edit.clearFormats", ""},
    {"Clear Contents", "edit.clearContents", ""},
    SEP,
    {"Delete\u2026", "dialog:deleteCells", ""},
    {"Delete Sheet", "home.deleteSheet", ""},
    SEP,
    {"Find\u2026", "dialog:find", ""},
    {"Replace\u2026", "dialog:find:replace", "CTRL+H"},
    {"Go To\u2026", "dialog:goTo", "CTRL+G"},
};

constexpr Entry VIEW_MENU[] = {
    {"Normal", "view.normal", ""},
    {"Page Layout", "view.pageLayout", ""},
    {"Page Break Preview", "view.pageBreakPreview", ""},
    SEP,
    {"Formula Bar", "view.formulaBar", ""},
    {"Gridlines", "view.gridlines", ""},
    {"Headings", "view.headings", ""},
    SEP,
    {"Zoom\u2026", "dialog:zoom", ""},
    {"Zoom to Selection", "view.zoomToSelection", ""},
    {"Freeze Panes", "view.freezePanes", ""},
    {"Freeze Top Row", "view.freezeTopRow", ""},
    {"Unfreeze Panes", "view.unfreezePanes", ""},
    SEP,
    {"Display Theme", THEME_SUBMENU, ""},
    {"Collapse Ribbon", "view.collapseRibbon", "CMD+ALT+R"},
};

constexpr Entry INSERT_MENU[] = {
    {"Cells\u2026", "dialog:insertCells", ""},
    {"Rows", "home.insertRows", ""},
    {"Columns", "home.insertColumns", ""},
    {"Sheet", "home.insertSheet", "SHIFT+F11"},
    SEP,
    {"Chart", "insert.recommendedCharts", ""},
    {"Sparklines\u2026", "dialog:sparkline", ""},
    {"PivotTable", "insert.pivotTable", ""},
    {"Table", "insert.table", ""},
    SEP,
    {"Function\u2026", "dialog:insertFunction", "SHIFT+F3"},
    {"Name\u2026", "dialog:defineName", ""},
    {"New Comment", "dialog:comment", ""},
    {"New Note", "dialog:note", ""},
    {"Picture\u2026", "dialog:insertPicture", ""},
    {"Text Box", "insert.textBox", ""},
    {"Link\u2026", "dialog:insertLink", ""},
    {"Checkbox", "insert.checkbox", ""},
};

constexpr Entry FORMAT_MENU[] = {
    {"Cells\u2026", "dialog:formatCells", ""},
    {"Row Height\u2026", "dialog:rowHeight", ""},
    {"AutoFit Row Height", "home.autofitRowHeight", ""},
    {"Column Width\u2026", "dialog:columnWidth", ""},
    {"AutoFit Column Width", "home.autofitColumnWidth", ""},
    SEP,
    {"Hide Rows", "home.hideRows", ""},
    {"Unhide Rows", "home.unhideRows", ""},
    {"Hide Columns", "home.hideColumns", ""},
    {"Unhide Columns", "home.unhideColumns", ""},
    SEP,
    {"Rename Sheet\u2026", "dialog:renameSheet", ""},
    {"Hide Sheet", "sheet.hide", ""},
    {"Unhide Sheet\u2026", "sheet.unhide", ""},
    SEP,
    {"Conditional Formatting\u2026", "dialog:manageRules", ""},
    {"Format as Table", "insert.table", ""},
};

constexpr Entry TOOLS_MENU[] = {
    {"Spelling\u2026", "dialog:spelling", ""},
    {"Workbook Statistics", "dialog:statistics", ""},
    {"Check Accessibility", "dialog:accessibility", ""},
    SEP,
    {"Protect Sheet\u2026", "dialog:protectSheet", ""},
    {"Protect Workbook", "review.protectWorkbook", ""},
    SEP,
    {"Goal Seek\u2026", "dialog:goalSeek", ""},
    {"Error Checking\u2026", "dialog:errorChecking", ""},
    {"Evaluate Formula\u2026", "dialog:evaluateFormula", ""},
    SEP,
    {"Record Actions", "automate.recordActions", ""},
    {"Command Palette\u2026", "dialog:commandSearch", "CMD+SHIFT+P"},
};

constexpr Entry DATA_MENU[] = {
    {"Sort\u2026", "dialog:sort", ""},
    {"Sort A to Z", "data.sortAscending", ""},
    {"Sort Z to A", "data.sortDescending", ""},
    {"Filter", "data.filter", ""},
    {"Clear Filter", "data.clearFilter", ""},
    SEP,
    {"Text to Columns\u2026", "dialog:textToColumns", ""},
    {"Remove Duplicates\u2026", "dialog:removeDuplicates", ""},
    {"Data Validation\u2026", "dialog:dataValidation", ""},
    SEP,
    {"Group", "data.group", ""},
    {"Ungroup", "data.ungroup", ""},
    {"Show Detail", "data.showDetail", ""},
    {"Hide Detail", "data.hideDetail", ""},
    {"Subtotal\u2026", "dialog:subtotal", ""},
    SEP,
    {"Calculate Now", "formulas.calculateNow", ""},
};

constexpr Entry WINDOW_ENTRIES[] = {
    {"New Window", "view.newWindow", ""},
    {"Next Sheet", "sheet.next", ""},
    {"Previous Sheet", "sheet.previous", ""},
};

constexpr Menu MENUS[] = {
    {"File", FILE_MENU},     {"Edit", EDIT_MENU},   {"View", VIEW_MENU},   {"Insert", INSERT_MENU},
    {"Format", FORMAT_MENU}, {"Tools", TOOLS_MENU}, {"Data", DATA_MENU},   {WINDOW_MENU, WINDOW_ENTRIES},
};

// "https://x.org:8080/a" gives "x.org:8080": the part between the scheme and the path.
std::string_view host_of(std::string_view address) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    return address.substr(0, address.find_first_of("/?#"));
}

HelpEntry link(std::string label, std::string_view address) {
    return {std::move(label), "url:" + std::string(address), !address.empty()};
}

}  // namespace

std::span<const Menu> menus() { return MENUS; }

std::vector<HelpEntry> help_menu(std::string_view site, std::string_view support) {
    const std::string_view host = host_of(site);
    std::vector<HelpEntry> entries;
    entries.push_back({"Agent Control (MCP)\u2026", "dialog:agents"});
    entries.push_back({"Contributors\u2026", "dialog:about:Contributors"});
    entries.push_back(
        link(host.empty() ? "Plenara Zarara on the web" : "Plenara Zarara on " + std::string(host), site));
    entries.push_back(link("Get Plenara support\u2026", support));
    return entries;
}

}  // namespace orlith::native_menu
