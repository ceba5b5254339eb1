#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decoded_cells.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/write.h"
#include "part_compare.h"

// Workbooks other programs wrote, opened and saved with no edit: every part the saved
// package reaches through its relationships is the same XML as the original's, but for
// what the table below calls intended and what round_trip/known_differences.txt still
// lists for each fixture, each line for one kind of change at its path. Parts pair up
// through the relationships (the nth of a kind from paired parts), so renumbered parts
// compare as the same part. Cells, shared strings, cell formats and defined names are
// compared decoded, by what they show, and no line may excuse a change to them.
using namespace orlith_xlsx;
using orlith_xlsx::testing::show_path;
using orlith_xlsx::testing::XmlDifference;

namespace {

// What a save may change without the user seeing it, each with why. Relationship ids,
// namespace prefixes and attribute order are not compared at all (part_compare.h).
struct Intended {
    const char* part;
    std::vector<std::string> elements;
    const char* why;
};
const Intended INTENDED[] = {
    {"docProps/core.xml", {"created", "modified"}, "a save has its own time"},
    {"docProps/app.xml", {"Application", "AppVersion"}, "the program that saved is this one"},
};

// An attribute that states its schema default means what no attribute means, and the
// writer leaves such attributes out: each element's attributes as "name=default".
const std::map<std::string, std::string, std::less<>> DEFAULTS = {
    {"c", "t=n"},
    {"sheet", "state=visible"},
    {"workbookView", "visibility=visible minimized=0 showHorizontalScroll=1 showVerticalScroll=1 showSheetTabs=1 "
                     "tabRatio=600 firstSheet=0 activeTab=0 autoFilterDateGrouping=1"},
    {"workbookPr", "date1904=0 showObjects=all backupFile=0"},
    {"calcPr", "calcMode=auto fullCalcOnLoad=0 refMode=A1 iterate=0 iterateCount=100"},
    {"definedName", "hidden=0 function=0 vbProcedure=0"},
    {"sheetView", "windowProtection=0 showFormulas=0 showGridLines=1 showRowColHeaders=1 showZeros=1 rightToLeft=0 "
                  "tabSelected=0 showRuler=1 showOutlineSymbols=1 defaultGridColor=1 showWhiteSpace=1 view=normal "
                  "topLeftCell=A1 colorId=64 zoomScale=100 zoomScaleNormal=0 zoomScaleSheetLayoutView=0 "
                  "zoomScalePageLayoutView=0 workbookViewId=0"},
    {"sheetFormatPr", "customHeight=0 zeroHeight=0 thickTop=0 thickBottom=0 outlineLevelRow=0 outlineLevelCol=0"},
    {"row", "hidden=0 customHeight=0 customFormat=0 outlineLevel=0 collapsed=0 thickTop=0 thickBot=0 s=0"},
    {"col", "hidden=0 customWidth=0 outlineLevel=0 collapsed=0 style=0 bestFit=0 phonetic=0"},
    {"pageSetup", "paperSize=1 scale=100 firstPageNumber=1 fitToWidth=1 fitToHeight=1 pageOrder=downThenOver "
                  "orientation=default usePrinterDefaults=1 blackAndWhite=0 draft=0 cellComments=none "
                  "useFirstPageNumber=0 errors=displayed horizontalDpi=600 verticalDpi=600 copies=1"},
    {"printOptions", "horizontalCentered=0 verticalCentered=0 headings=0 gridLines=0 gridLinesSet=1"},
    {"headerFooter", "differentOddEven=0 differentFirst=0 scaleWithDoc=1 alignWithMargins=1"},
    {"sheetProtection", "sheet=0 objects=0 scenarios=0 formatCells=1 formatColumns=1 formatRows=1 insertColumns=1 "
                        "insertRows=1 insertHyperlinks=1 deleteColumns=1 deleteRows=1 selectLockedCells=0 sort=1 "
                        "autoFilter=1 pivotTables=1 selectUnlockedCells=0"},
    {"xf", "quotePrefix=0 pivotButton=0"},
    {"cellStyle", "hidden=0"},
    {"border", "diagonalUp=0 diagonalDown=0"},
    {"patternFill", "patternType=none"},
    {"table", "headerRowCount=1 totalsRowCount=0 totalsRowShown=1"},
    {"twoCellAnchor", "editAs=twoCell"},
    {"brk", "min=0 man=0 pt=0"},
};

// Whether a difference is an attribute written or left out at its default.
bool at_default(const std::vector<std::string>& path, const std::string& what) {
    if (path.size() < 2 || !path.back().starts_with("@")) return false;
    const std::string& step = path[path.size() - 2];
    const auto found = DEFAULTS.find(step.substr(0, step.find('[')));
    if (found == DEFAULTS.end()) return false;
    std::istringstream pairs(found->second);
    std::string pair;
    while (pairs >> pair) {
        const auto equals = pair.find('=');
        if ("@" + pair.substr(0, equals) != path.back()) continue;
        std::string value = pair.substr(equals + 1);
        std::vector<std::string> spellings = {value};
        if (value == "1") spellings.emplace_back("true");
        if (value == "0") spellings.emplace_back("false");
        for (const auto& spelling : spellings) {
            if (what == "\"" + spelling + "\" is gone" || what == "added as \"" + spelling + "\"") return true;
        }
    }
    return false;
}

const std::string TESTS = ORLITH_TESTS_DIR;
const std::string GENERATED = ORLITH_ROUND_TRIP_BOOKS;

std::vector<std::uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The kind of a change, from what the comparison says of it: an element or attribute
// gone or added, a number renumbered, or another value changed.
std::string kind_of(const std::string& what) {
    if (what.ends_with(" is gone") || what == "is gone" || what == "the part is gone") return "gone";
    if (what.ends_with(" was added") || what.starts_with("added as ") || what == "was added") return "added";
    const auto number = [](std::string_view quoted) {
        if (quoted.size() < 3 || quoted.front() != '"' || quoted.back() != '"') return false;
        quoted = quoted.substr(1, quoted.size() - 2);
        return std::ranges::all_of(quoted, [](unsigned char c) { return std::isdigit(c); });
    };
    if (const auto became = what.find(" became "); became != std::string::npos) {
        if (number(std::string_view(what).substr(0, became)) && number(std::string_view(what).substr(became + 8)))
            return "renumbered";
    }
    return "changed";
}

// A print name's list of ranges as a sorted set, without "$" signs or sheet names: the
// name's scope is the sheet.
std::string range_set(std::string formula) {
    std::erase(formula, '$');
    std::vector<std::string> ranges;
    std::istringstream pieces(formula);
    for (std::string piece; std::getline(pieces, piece, ',');) ranges.push_back(piece.substr(piece.rfind('!') + 1));
    std::ranges::sort(ranges);
    std::string out;
    for (const auto& range : ranges) out += (out.empty() ? "" : ",") + range;
    return out;
}

// One line of the known differences: a part (a glob: "xl/charts/*.xml"), an element path whose steps
// match with or without a position ("worksheet/cols" covers "worksheet/cols[1]/col[2]@width"),
// the kinds of change it allows there ("gone,added"), and why it still differs.
// A line that starts with "!" is a known failure: a loss another change is to mend,
// allowed anywhere, its reason "not kept yet", and taken off once mended.
struct Known {
    std::string part;
    std::vector<std::string> path;
    std::set<std::string> kinds;
    std::string why;
    int line = 0;
    bool failure = false;
    bool used = false;
};

// What no line may excuse: what the cells show, their formats, the strings and the names.
const char* const UNEXCUSED[] = {
    "worksheet/sheetData/c", "styleSheet/numFmts", "styleSheet/fonts", "styleSheet/fills", "styleSheet/borders",
    "styleSheet/cellXfs",    "sst",                "workbook/definedNames",
};
constexpr std::string_view KINDS[] = {"gone", "added", "renumbered", "changed"};

struct Fixture {
    std::string file;  // "generated/..." from the generator, else under the tests folder
    std::vector<Known> known;
};

std::vector<std::string> steps_of(const std::string& path) {
    std::vector<std::string> out;
    std::string step;
    for (const char c : path) {
        if ((c == '/' || c == '@' || c == '#') && !step.empty()) {
            out.push_back(step);
            step.clear();
        }
        if (c != '/') step += c;
    }
    if (!step.empty()) out.push_back(step);
    return out;
}

std::vector<Fixture> fixtures() {
    std::ifstream in(TESTS + "/round_trip/known_differences.txt");
    std::vector<Fixture> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            out.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        Known known;
        if (line.starts_with("! ")) {
            known.failure = true;
            line.erase(0, 2);
        }
        std::istringstream fields(line);
        std::string path, kinds;
        fields >> known.part >> path >> kinds;
        std::getline(fields >> std::ws, known.why);
        known.path = steps_of(path == "*" ? "" : path);
        for (std::size_t from = 0; from <= kinds.size();) {
            const std::size_t comma = std::min(kinds.find(',', from), kinds.size());
            known.kinds.insert(kinds.substr(from, comma - from));
            from = comma + 1;
        }
        known.line = number;
        if (!out.empty()) out.back().known.push_back(std::move(known));
    }
    return out;
}

bool step_matches(const std::string& pattern, const std::string& step) {
    return pattern == step || (step.starts_with(pattern) && step.size() > pattern.size() && step[pattern.size()] == '[');
}

// Why a line is not of the list's form, or empty.
std::string malformed(const Known& known) {
    if (known.why.empty()) return "gives no reason";
    if (known.failure) return known.why.starts_with("not kept yet") ? "" : "is a known failure not kept yet";
    for (const auto& kind : known.kinds) {
        if (std::ranges::find(KINDS, kind) == std::end(KINDS)) return "names no kind of change: \"" + kind + "\"";
    }
    // A line for a whole part would excuse everything in it.
    constexpr const char* PARTS[] = {"xl/workbook.xml", "xl/styles.xml", "xl/sharedStrings.xml",
                                     "xl/worksheets/sheet1.xml"};
    if (known.path.empty()) {
        for (const char* part : PARTS) {
            if (fnmatch(known.part.c_str(), part, FNM_PATHNAME) == 0) return std::string("would excuse all of ") + part;
        }
    }
    for (const char* unexcused : UNEXCUSED) {
        const auto steps = steps_of(unexcused);
        bool meets = !known.path.empty();
        for (std::size_t i = 0; meets && i < std::min(known.path.size(), steps.size()); ++i)
            meets = known.path[i] == steps[i] || known.path[i].starts_with(steps[i] + "[");
        if (meets) return std::string("would excuse changes to ") + unexcused;
    }
    return "";
}

bool covers(const Known& known, const std::string& part, const std::vector<std::string>& path, const std::string& what) {
    if (!known.kinds.contains(kind_of(what))) return false;
    if (fnmatch(known.part.c_str(), part.c_str(), FNM_PATHNAME) != 0) return false;
    if (known.path.size() > path.size()) return false;
    for (std::size_t i = 0; i < known.path.size(); ++i) {
        if (!step_matches(known.path[i], path[i])) return false;
    }
    return true;
}

// The line with the longest path that covers the difference, so that a line naming one
// attribute stays in use beside one naming its element.
Known* closest(std::vector<Known>& list, const std::string& part, const std::vector<std::string>& path,
               const std::string& what) {
    Known* best = nullptr;
    for (Known& known : list) {
        if (covers(known, part, path, what) && (best == nullptr || known.path.size() > best->path.size()))
            best = &known;
    }
    return best;
}

std::string lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The content type of each part name, lower case, from the overrides and the defaults.
class ContentTypes {
public:
    explicit ContentTypes(package::Package& package) {
        const auto read = package.read_xml("[Content_Types].xml");
        if (!read || !*read) return;
        for (const auto& el : (*read)->children) {
            const std::string type(el.attr("ContentType").value_or(""));
            if (el.name == "Override") overrides_[lower(std::string(el.attr("PartName").value_or("")))] = type;
            if (el.name == "Default") defaults_[lower(std::string(el.attr("Extension").value_or("")))] = type;
        }
    }
    std::string of(const std::string& part) const {
        const std::string key = lower("/" + part);
        if (const auto found = overrides_.find(key); found != overrides_.end()) return found->second;
        const auto dot = key.rfind('.');
        const auto found = defaults_.find(dot == std::string::npos ? "" : key.substr(dot + 1));
        return found == defaults_.end() ? "" : found->second;
    }

private:
    std::map<std::string, std::string> overrides_, defaults_;
};

class Comparison {
public:
    Comparison(package::Package& before, package::Package& after)
        : before_(before), after_(after), cells_before_(before), cells_after_(after) {}

    // Every difference as (part of the original, path, what).
    std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> run() {
        const ContentTypes types_before(before_), types_after(after_);
        std::vector<std::pair<std::string, std::string>> queue = {{"", ""}};
        std::set<std::string> seen = {""};
        while (!queue.empty()) {
            const auto [a, b] = queue.back();
            queue.pop_back();
            if (!a.empty()) {
                const std::string type_a = types_before.of(a), type_b = types_after.of(b);
                if (type_a != type_b) add(a, {"[Content_Types]"}, "\"" + type_a + "\" became \"" + type_b + "\"");
                compare_part(a, b, type_a);
            }
            for (const auto& [next_a, next_b] : pair_rels(a, b)) {
                if (seen.insert(next_a).second) queue.emplace_back(next_a, next_b);
            }
        }
        return std::move(out_);
    }

private:
    void add(const std::string& part, std::vector<std::string> path, std::string what) {
        out_.emplace_back(part, std::move(path), std::move(what));
    }

    void compare_part(const std::string& a, const std::string& b, const std::string& type) {
        const auto bytes_a = before_.read_limited(a, package::MAX_PART);
        const auto bytes_b = after_.read_limited(b, package::MAX_PART);
        if (!bytes_a || !*bytes_a) return;  // a dangling relationship of the original
        if (!bytes_b || !*bytes_b) {
            add(a, {}, "the part is gone");
            return;
        }
        // The strings compare in the cells that show them.
        if (type.ends_with(".sharedStrings+xml")) return;
        std::vector<std::string> elements;
        for (const Intended& intended : INTENDED) {
            if (intended.part != a) continue;
            elements.insert(elements.end(), intended.elements.begin(), intended.elements.end());
        }
        // Decoded below: what the cells show, with their formats, and the names.
        if (type.ends_with(".worksheet+xml")) {
            elements.emplace_back("c");
            compare_cells(a, b);
        } else if (type.ends_with(".styles+xml")) {
            elements.insert(elements.end(), {"numFmts", "fonts", "fills", "borders", "cellXfs"});
        } else if (type.ends_with(".sheet.main+xml") || type.ends_with(".sheet.macroEnabled.main+xml") ||
                   type.ends_with(".template.main+xml")) {
            elements.emplace_back("definedNames");
            compare_names(a, b);
        }
        const auto differences = orlith_xlsx::testing::xml_differences(**bytes_a, **bytes_b, elements);
        if (!differences) {
            if (**bytes_a != **bytes_b) add(a, {}, "the bytes differ");
            return;
        }
        for (const XmlDifference& d : *differences) {
            if (!at_default(d.path, d.what)) add(a, d.path, d.what);
        }
    }

    // Each cell by its reference, as decoded_cells.h shows it.
    void compare_cells(const std::string& a, const std::string& b) {
        const auto before = cells_before_.cells(a), after = cells_after_.cells(b);
        for (const auto& [ref, cell] : before) {
            const std::vector<std::string> at = {"worksheet", "sheetData", "c[" + ref + "]"};
            const auto other = after.find(ref);
            if (other == after.end()) {
                add(a, at, "is gone");
                continue;
            }
            compare_decoded(a, at, cell, other->second);
        }
        for (const auto& [ref, cell] : after) {
            if (!before.contains(ref)) add(a, {"worksheet", "sheetData", "c[" + ref + "]"}, "was added");
        }
    }

    // Defined names by name and scope, their formulas in program form, so that quoting
    // and spelling compare alike. The filter database name is the sheet's filter range,
    // compared in the sheet part. Print names hold a set of ranges, whether written with
    // "$" or not, and a print area of #REF! prints as none.
    void compare_names(const std::string& a, const std::string& b) {
        const auto names = [](package::Package& package, const std::string& part) {
            std::map<std::string, std::string> out;
            const auto read = package.read_xml(part);
            const xml::El* list = read && *read ? (*read)->child("definedNames") : nullptr;
            if (list == nullptr) return out;
            for (const xml::El& el : list->kids("definedName")) {
                const std::string name(el.attr("name").value_or(""));
                const std::string lower = orlith_core::utf8::ascii_lowercase(name);
                if (lower == "_xlnm._filterdatabase") continue;
                std::string formula = fmla::from_file(orlith_core::utf8::trim(el.text));
                if (lower == "_xlnm.print_area" && formula == "#REF!") continue;
                if (lower == "_xlnm.print_area" || lower == "_xlnm.print_titles") formula = range_set(formula);
                std::string text = "<definedName";
                for (const xml::Attr& attr : el.attrs) {
                    if (attr.name != "name" && attr.name != "localSheetId" && !(attr.name == "hidden" && attr.value == "0"))
                        text += " " + attr.name + "=\"" + xml::esc_attr(attr.value) + "\"";
                }
                out[lower + "@" + std::string(el.attr("localSheetId").value_or(""))] =
                    text + ">" + xml::esc(formula) + "</definedName>";
            }
            return out;
        };
        const auto before = names(before_, a), after = names(after_, b);
        for (const auto& [name, text] : before) {
            const std::vector<std::string> at = {"workbook", "definedNames", "definedName[" + name + "]"};
            const auto other = after.find(name);
            if (other == after.end()) {
                add(a, at, "is gone");
                continue;
            }
            compare_decoded(a, at, text, other->second);
        }
        for (const auto& [name, text] : after) {
            if (!before.contains(name)) add(a, {"workbook", "definedNames", "definedName[" + name + "]"}, "was added");
        }
    }

    void compare_decoded(const std::string& part, const std::vector<std::string>& at, const std::string& before,
                         const std::string& after) {
        const auto differences = orlith_xlsx::testing::xml_differences(before, after);
        if (!differences) {
            add(part, at, "\"" + before + "\" became \"" + after + "\"");
            return;
        }
        for (const XmlDifference& d : *differences) {
            if (at_default(d.path, d.what)) continue;
            std::vector<std::string> path = at;
            path.insert(path.end(), d.path.begin() + 1, d.path.end());
            add(part, std::move(path), d.what);
        }
    }

    // A part's relationships by kind, in the order the part names their ids (the
    // workbook's sheets in sheet order, a drawing's charts in anchor order), the ones it
    // does not name after them as listed.
    static std::map<std::string, std::vector<package::Rel>> rels_by_kind(package::Package& package,
                                                                         const std::string& part) {
        std::map<std::string, std::vector<package::Rel>> out;
        auto rels = package.rels(part);
        if (!rels) return out;
        std::string text;
        if (auto read = package.read_limited(part, package::MAX_PART); !part.empty() && read && *read) text = **read;
        const auto at = [&](const package::Rel& rel) { return text.find("\"" + rel.id + "\""); };
        std::stable_sort(rels->begin(), rels->end(), [&](const auto& x, const auto& y) { return at(x) < at(y); });
        for (auto& rel : *rels) out[rel.kind].push_back(std::move(rel));
        return out;
    }

    // The relationships of both parts by kind, the nth of a kind with the nth; external
    // targets compare as text, internal ones go on as a pair of parts.
    std::vector<std::pair<std::string, std::string>> pair_rels(const std::string& a, const std::string& b) {
        auto by_kind_a = rels_by_kind(before_, a), by_kind_b = rels_by_kind(after_, b);
        const std::string rels_part = a.empty() ? "_rels/.rels" : a;
        std::vector<std::pair<std::string, std::string>> parts;
        for (const auto& [kind, list] : by_kind_a) {
            const auto& other = by_kind_b[kind];
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::vector<std::string> path = {"relationship", kind + "[" + std::to_string(i + 1) + "]"};
                if (i >= other.size()) {
                    add(rels_part, path, "to \"" + list[i].target + "\" is gone");
                } else if (list[i].external != other[i].external || (list[i].external && list[i].target != other[i].target)) {
                    add(rels_part, path, "to \"" + list[i].target + "\" became \"" + other[i].target + "\"");
                } else if (!list[i].external) {
                    parts.emplace_back(list[i].target, other[i].target);
                }
            }
        }
        for (const auto& [kind, list] : by_kind_b) {
            const auto& original = by_kind_a[kind];
            for (std::size_t i = original.size(); i < list.size(); ++i) {
                add(rels_part, {"relationship", kind + "[" + std::to_string(i + 1) + "]"},
                    "to \"" + list[i].target + "\" was added");
            }
        }
        return parts;
    }

    package::Package& before_;
    package::Package& after_;
    orlith_xlsx::testing::DecodedCells cells_before_, cells_after_;
    std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> out_;
};

}  // namespace

TEST(RoundTrip, AnUneditedWorkbookSavesEveryPartAsRead) {
    auto table = fixtures();
    ASSERT_FALSE(table.empty());
    // The section "*" lists what every fixture may show.
    std::vector<Known> common;
    if (table.front().file == "*") {
        common = std::move(table.front().known);
        table.erase(table.begin());
    }
    for (const auto& fixture : table) {
        for (const Known& known : fixture.known) {
            EXPECT_EQ(malformed(known), "") << "known_differences.txt line " << known.line;
        }
    }
    for (const Known& known : common) EXPECT_EQ(malformed(known), "") << "known_differences.txt line " << known.line;
    for (auto& fixture : table) {
        constexpr std::string_view FROM_GENERATOR = "generated/";
        const bool generated = fixture.file.starts_with(FROM_GENERATOR);
        const std::string path =
            generated ? GENERATED + fixture.file.substr(FROM_GENERATOR.size()) : TESTS + "/" + fixture.file;
        const auto original = bytes_of(path);
        ASSERT_FALSE(original.empty()) << "no fixture " << path;
        const auto read = read::read_xlsx(original);
        ASSERT_TRUE(read) << fixture.file << ": " << read.error().display();
        const auto saved = write::write_xlsx(read->workbook, XlsxKind::Xlsx);
        ASSERT_TRUE(saved) << fixture.file << ": " << saved.error().display();
        auto before = package::Package::open(original);
        auto after = package::Package::open(*saved);
        ASSERT_TRUE(before && after) << fixture.file;

        std::string unexpected;
        for (const auto& [part, steps, what] : Comparison(*before, *after).run()) {
            if (Known* known = closest(fixture.known, part, steps, what)) {
                known->used = true;
            } else if (Known* shared = closest(common, part, steps, what)) {
                shared->used = true;
            } else {
                unexpected += "\n  " + part + " " + show_path(steps) + ": " + what;
            }
        }
        EXPECT_EQ(unexpected, "") << fixture.file << " changed on a save with no edit";
        for (const Known& known : fixture.known) {
            EXPECT_TRUE(known.used) << fixture.file << ": known_differences.txt line " << known.line << " ("
                                    << known.part << " " << show_path(known.path)
                                    << ") no longer differs; take it off the list";
        }
    }
    for (const Known& known : common) {
        EXPECT_TRUE(known.used) << "known_differences.txt line " << known.line << " (" << known.part << " "
                                << show_path(known.path) << ") differs in no fixture; take it off the list";
    }
}
