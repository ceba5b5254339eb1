#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "catalogue_file.h"

// The catalogue's rows as the build reads them; one that does not read fails the test.
inline std::vector<orlith_ui::i18n::catalogue::Row> read_catalogue() {
    std::ifstream in(ORLITH_I18N_CATALOGUE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto rows = orlith_ui::i18n::catalogue::read(text.str());
    if (!rows) ADD_FAILURE() << rows.error();
    return rows ? std::move(rows.value()) : std::vector<orlith_ui::i18n::catalogue::Row>{};
}
