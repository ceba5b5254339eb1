#pragma once

// Small word lists for the spelling tests, read through the loader as the system list would be.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/spelling/dictionary.h"

namespace orlith_engine::testing {

// A fresh folder, removed with everything in it at the end of the test.
class WordListDir {
public:
    WordListDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orlith_words_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        dir_ = pattern;
    }
    WordListDir(const WordListDir&) = delete;
    WordListDir& operator=(const WordListDir&) = delete;
    ~WordListDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Writes the bytes to a file of the folder; gives its path.
    std::string put(std::string_view name, std::string_view bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path dir_;
};

// The dictionary of a list holding these lines.
inline cmd::spelling::Dictionary word_list(std::initializer_list<std::string_view> lines) {
    WordListDir dir;
    std::string text;
    for (std::string_view line : lines) (text += line) += '\n';
    const std::string paths[] = {dir.put("words", text)};
    return cmd::spelling::load_dictionary(paths);
}

}  // namespace orlith_engine::testing
