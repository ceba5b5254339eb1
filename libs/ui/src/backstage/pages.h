#pragma once

#include "backstage/blocks.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/backstage/rules.h"

// The bodies of the File view's pages, under the page title.
namespace orlith_ui::backstage::pages {

// The four template tiles in a wrapping row.
void new_tiles(SheetApp& app, blocks::Canvas& c, Requests& requests);
// The recent workbooks, up to `limit`, with their times read in the background.
void recent_list(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests,
                 std::optional<std::size_t> limit);

void home(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests);
void new_workbook(SheetApp& app, blocks::Canvas& c, Requests& requests);
void open(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests);
void info(SheetApp& app, blocks::Canvas& c, Backstage& state);
void options(SheetApp& app, blocks::Canvas& c);
void save_as(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests);
void export_page(SheetApp& app, blocks::Canvas& c, Requests& requests);
// The preview is asked of `run` only when what it shows may have changed.
void print(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests, const PreviewRunner& run);

}  // namespace orlith_ui::backstage::pages
