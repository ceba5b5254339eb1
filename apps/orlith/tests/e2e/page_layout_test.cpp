#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/io/base64.h"
#include "orlith_test.h"
#include "../temp_dir.h"

using nlohmann::json;

namespace {

using Pixel = std::array<int, 3>;

// The colours of a screenshot at window points, as the agent asks for them.
std::array<Pixel, 2> colours_at(orlith_e2e::Agent& agent, std::array<std::array<double, 2>, 2> points) {
    std::array<Pixel, 2> found{};
    const json shot = agent.ask("ui.screenshot")["result"];
    const auto png = orlith_engine::io::base64_decode(shot["base64"].get<std::string>());
    if (!png) return found;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return found;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int x = static_cast<int>(points[k][0]), y = static_cast<int>(points[k][1]);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const stbi_uc* p = pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) * 4;
        found[k] = {p[0], p[1], p[2]};
    }
    stbi_image_free(pixels);
    return found;
}

}  // namespace

class OrlithPageLayout : public orlith_e2e::OrlithTest {
protected:
    json command(const std::string& name, const json& params) {
        return agent->ask("command", {{"command", name}, {"params", params}});
    }

    // Saves the workbook, opens the copy `name` of it in page layout view without headings (another
    // file: opening the saved one again would only bring its window forward), and gives the grid's
    // top-left corner once a frame shows the copy.
    void open_in_page_layout(const TempDir& dir, const std::string& name, double& ox, double& oy) {
        const std::string path = (dir.path() / "saved.json").string();
        ASSERT_EQ(command("file.saveAs", {{"path", path}})["ok"], true);
        json doc = json::parse(read_file(path));
        doc["sheets"][0]["view"] = "pageLayout";
        doc["sheets"][0]["show_headings"] = false;
        const std::string layout = (dir.path() / name).string();
        std::ofstream(layout) << doc.dump();
        const json before = agent->inspect_until([](const json& s) { return s["grid"].is_array(); })["grid"];
        const json opened = command("file.open", {{"path", layout}});
        ASSERT_EQ(opened["ok"], true) << opened;
        const json seen =
            agent->inspect_until([&](const json& s) { return s["grid"].is_array() && s["grid"] != before; });
        ASSERT_TRUE(seen["grid"].is_array()) << seen;
        ox = seen["grid"][0].get<double>();
        oy = seen["grid"][1].get<double>();
    }

    // The journal's runs of one command.
    json journaled(const std::string& name) {
        const json journal = agent->ask("engine.journal")["result"];
        json found = json::array();
        for (const json& e : journal)
            if (e["command"] == name) found.push_back(e);
        return found;
    }
};

// A document saved in page layout view opens on its pages: grey canvas, white paper, and a
// click where A1 prints selects A1.
TEST_F(OrlithPageLayout, ADocumentInPageLayoutViewOpensOnItsPages) {
    TempDir dir;
    for (const char* cell : {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"})
        ASSERT_EQ(command("cell.set", {{"cell", cell}, {"input", "7"}})["ok"], true);
    double ox = 0, oy = 0;
    ASSERT_NO_FATAL_FAILURE(open_in_page_layout(dir, "layout.json", ox, oy));
    ASSERT_EQ(command("selection.set", {{"range", "C3"}})["ok"], true);

    std::array<Pixel, 2> colours{};
    for (int tries = 0; tries < 50; ++tries) {
        colours = colours_at(*agent, {{{ox + 5, oy + 5}, {ox + 30, oy + 30}}});
        if (colours[0] == Pixel{0xDE, 0xDE, 0xDE}) break;
    }
    EXPECT_EQ(colours[0], (Pixel{0xDE, 0xDE, 0xDE})) << "the canvas before the first page";
    EXPECT_EQ(colours[1], (Pixel{0xFF, 0xFF, 0xFF})) << "the paper's top margin";

    EXPECT_EQ(agent->ask("ui.click", {{"x", ox + 80}, {"y", oy + 80}})["ok"], true);
    EXPECT_EQ(agent->active_cell_until("A1"), "A1");
}

// Dragging the left margin on the ruler saves it once; a press and release on the line saves nothing.
TEST_F(OrlithPageLayout, DraggingTheLeftMarginOnTheRulerSavesItOnce) {
    TempDir dir;
    double ox = 0, oy = 0;
    ASSERT_NO_FATAL_FAILURE(open_in_page_layout(dir, "margins.json", ox, oy));
    const auto setups = [&] { return journaled("pageLayout.pageSetup"); };

    ASSERT_EQ(agent->ask("ui.click", {{"x", ox + 64.96}, {"y", oy - 9}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.drag", {{"x", ox + 64.96}, {"y", oy - 9}, {"toX", ox + 88}, {"toY", oy - 9}})["ok"], true);
    // The input is queued: wait until the frames have taken it.
    agent->inspect_until([&](const json&) { return !setups().empty(); });
    const json found = setups();
    ASSERT_EQ(found.size(), 1u) << found;
    EXPECT_EQ(found[0]["params"], (json{{"sheet", 0}, {"margins", {{"left", 1.0}}}})) << found[0];
}

// A click in the top margin over the middle of the page opens the centre header; what is typed is
// saved by a click on the cells, and dropped by Escape.
TEST_F(OrlithPageLayout, TypingAHeaderInPlaceSavesItOnAClickElsewhere) {
    TempDir dir;
    double ox = 0, oy = 0;
    ASSERT_NO_FATAL_FAILURE(open_in_page_layout(dir, "header.json", ox, oy));
    const auto tab_is = [&](const char* tab) {
        return agent->inspect_until([&](const json& s) { return s["ui"]["ribbonTab"] == tab; })["ui"]["ribbonTab"];
    };
    const auto headers = [&] { return journaled("pageLayout.headerFooter"); };

    ASSERT_EQ(agent->ask("ui.click", {{"x", ox + 337.6}, {"y", oy + 40}})["ok"], true);
    ASSERT_EQ(tab_is("Header & Footer"), "Header & Footer");
    agent->ask("ui.text", {{"text", "Draft"}});
    ASSERT_EQ(agent->ask("ui.click", {{"x", ox + 120}, {"y", oy + 120}})["ok"], true);
    agent->inspect_until([&](const json&) { return !headers().empty(); });
    const json saved = headers();
    ASSERT_EQ(saved.size(), 1u) << saved;
    EXPECT_EQ(saved[0]["params"], (json{{"sheet", 0}, {"header", "&CDraft"}}));
    EXPECT_EQ(tab_is("Home"), "Home");

    ASSERT_EQ(agent->ask("ui.click", {{"x", ox + 337.6}, {"y", oy + 40}})["ok"], true);
    ASSERT_EQ(tab_is("Header & Footer"), "Header & Footer");
    agent->ask("ui.text", {{"text", " and more"}});
    agent->ask("ui.key", {{"key", "Escape"}});
    EXPECT_EQ(tab_is("Home"), "Home");
    EXPECT_EQ(headers().size(), 1u) << headers();
}
