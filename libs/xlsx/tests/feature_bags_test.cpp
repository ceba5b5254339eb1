#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/feature_bags/checkbox.h"
#include "parsed.h"

using namespace orlith_xlsx::feature_bags;

namespace {

// The writer's chain with the last bag's type and the mapping entry's text in place.
std::string chain(std::string_view checkbox_type, std::string_view entry) {
    return "<FeaturePropertyBags><bag type=\"" + std::string(checkbox_type) +
           "\"/><bag type=\"XFControls\"><bagId k=\"CellControl\">0</bagId></bag>"
           "<bag type=\"XFComplement\"><bagId k=\"XFControls\">1</bagId></bag>"
           "<bag type=\"XFComplements\" extRef=\"XFComplementsMapperExtRef\"><a k=\"MappedFeaturePropertyBags\"><bagId>" +
           std::string(entry) + "</bagId></a></bag></FeaturePropertyBags>";
}

CheckboxFlags flags_of(const std::string& part) { return checkbox_complements(parsed(part).children); }

std::string xf_with(std::string_view ext_lists) { return "<xf numFmtId=\"0\">" + std::string(ext_lists) + "</xf>"; }

std::string ext(std::string_view uri, std::string_view i) {
    return "<ext uri=\"" + std::string(uri) + "\"><xfpb:xfComplement i=\"" + std::string(i) + "\"/></ext>";
}

}  // namespace

TEST(CheckboxComplements, FollowsTheChainToACheckboxBag) {
    struct Case {
        std::string part;
        CheckboxFlags want;
    };
    const Case cases[] = {
        {chain("Checkbox", "2"), {true}},
        {chain("checkbox", "2"), {false}},  // types compare with case
        {chain("Checkbox", " 2 "), {true}},
        {chain("Checkbox", "+2"), {true}},
        {chain("Checkbox", "-2"), {false}},
        {chain("Checkbox", "2.0"), {false}},
        {chain("Checkbox", ""), {false}},
        {chain("Checkbox", "4"), {false}},   // past the last bag
        {chain("Checkbox", "1"), {false}},   // not an XFComplement
        {"<r><bag type=\"Checkbox\"/></r>", {}},
        {"<r><bag type=\"XFComplements\"><a k=\"Other\"><bagId>0</bagId></a></bag></r>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(flags_of(c.part), c.want) << c.part;
}

TEST(CheckboxComplements, StopsAtTheEntryLimit) {
    std::string entries;
    for (std::size_t i = 0; i <= MAX_COMPLEMENTS; ++i) entries += "<bagId>2</bagId>";
    std::string part = chain("Checkbox", "2");
    part.replace(part.find("<bagId>2</bagId>"), 16, entries);
    const CheckboxFlags flags = flags_of(part);
    ASSERT_EQ(flags.size(), MAX_COMPLEMENTS);
    EXPECT_TRUE(flags.back());
    EXPECT_TRUE(xf_is_checkbox(parsed(xf_with("<extLst>" + ext(XF_COMPLEMENT_URI, "99999") + "</extLst>")), flags));
    EXPECT_FALSE(xf_is_checkbox(parsed(xf_with("<extLst>" + ext(XF_COMPLEMENT_URI, "100000") + "</extLst>")), flags));
}

TEST(XfIsCheckbox, ReadsOnlyTheFirstExtensionListsMatchingExt) {
    const CheckboxFlags flags = {true, false};
    const std::string lower = "{c7286773-470a-42a8-94c5-96b5cb345126}";
    const std::string uri(XF_COMPLEMENT_URI);
    struct Case {
        std::string xf;
        bool want;
    };
    const Case cases[] = {
        {xf_with("<extLst>" + ext(uri, "0") + "</extLst>"), true},
        {xf_with("<extLst>" + ext(lower, "0") + "</extLst>"), true},
        {xf_with("<extLst>" + ext(uri, "1") + "</extLst>"), false},  // a false flag
        {xf_with("<extLst>" + ext(uri, "2") + "</extLst>"), false},
        {xf_with("<extLst>" + ext("{other}", "0") + ext(uri, "0") + "</extLst>"), true},
        {xf_with("<extLst>" + ext("{other}", "0") + "</extLst><extLst>" + ext(uri, "0") + "</extLst>"), false},
        {xf_with(""), false},
    };
    for (const auto& c : cases) EXPECT_EQ(xf_is_checkbox(parsed(c.xf), flags), c.want) << c.xf;
}
