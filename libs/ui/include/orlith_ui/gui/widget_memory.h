#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orlith_ui::gui {

// Values widgets keep between frames, by widget id. A temporary entry (a
// scroll bar's extent) is dropped at the end of a frame that did not touch
// it; a kept entry (a text field's draft) stays until its owner removes it.
class WidgetMemory {
public:
    template <typename T>
    T& temp(std::string_view id, T initial = T{}) {
        return entry<T>(id, std::move(initial), true);
    }
    template <typename T>
    T& kept(std::string_view id, T initial = T{}) {
        return entry<T>(id, std::move(initial), false);
    }
    // The entry's value when it holds a T; finding it does not touch it.
    template <typename T>
    T* find(std::string_view id) {
        const auto found = entries_.find(id);
        return found == entries_.end() ? nullptr : std::any_cast<T>(&found->second.value);
    }
    void remove(std::string_view id);
    // Whether the frame being drawn has touched the entry so far.
    bool touched(std::string_view id) const {
        const auto found = entries_.find(id);
        return found != entries_.end() && found->second.touched;
    }
    std::size_t size() const noexcept { return entries_.size(); }
    // Drops the temporary entries the frame did not touch.
    void end_frame();

private:
    struct Entry {
        std::any value;
        bool temporary = false;
        bool touched = false;
    };

    template <typename T>
    T& entry(std::string_view id, T initial, bool temporary) {
        auto found = entries_.find(id);
        if (found == entries_.end()) found = entries_.emplace(std::string(id), Entry{}).first;
        Entry& e = found->second;
        // An entry of another type is replaced: ids are the widgets' own, so it is stale.
        if (std::any_cast<T>(&e.value) == nullptr) e.value = std::move(initial);
        e.temporary = temporary;
        e.touched = true;
        return *std::any_cast<T>(&e.value);
    }

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace orlith_ui::gui
