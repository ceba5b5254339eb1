#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/theme/font_files.h"

// Font files at made-up paths, each holding the bytes of a font installed on
// this machine or damaged bytes, and a made-up environment.
class FakeFontFiles final : public orlith_ui::theme::FontFiles {
public:
    // `path` holds the bytes of the installed font file `installed`.
    FakeFontFiles& link(const std::string& path, const std::string& installed) {
        files_[path] = installed_bytes(installed);
        return *this;
    }
    FakeFontFiles& put(const std::string& path, std::vector<std::byte> bytes) {
        files_[path] = std::move(bytes);
        return *this;
    }
    FakeFontFiles& set_env(const std::string& name, const std::string& value) {
        env_[name] = value;
        return *this;
    }

    std::optional<std::vector<std::byte>> read(const std::string& path) const override {
        const auto found = files_.find(path);
        if (found == files_.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> env(const char* name) const override {
        const auto found = env_.find(name);
        if (found == env_.end()) return std::nullopt;
        return found->second;
    }

    static std::vector<std::byte> installed_bytes(const std::string& path) {
        static std::map<std::string, std::vector<std::byte>> cache;
        auto found = cache.find(path);
        if (found == cache.end()) {
            found = cache.emplace(path, orlith_ui::theme::system_font_files().read(path).value_or(
                                            std::vector<std::byte>{})).first;
        }
        return found->second;
    }

private:
    std::map<std::string, std::vector<std::byte>> files_;
    std::map<std::string, std::string> env_;
};
