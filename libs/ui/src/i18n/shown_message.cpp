#include "orlith_ui/i18n/shown_message.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "i18n/table.h"

namespace orlith_ui::i18n {
namespace {

constexpr auto NONE = std::string_view::npos;
// The one placeholder whose value is a message of its own.
constexpr std::string_view REASON = "{reason}";
// No key is longer.
constexpr std::size_t MAX_KEY = 106;
// Where a sentence too long for a key is cut, each clause looked up on its own:
// at its semicolons and colons, else at its commas.
constexpr std::string_view CLAUSE_ENDS[] = {";:", ","};

// A template as fixed words and the placeholders between them:
// fixed[0] names[0] fixed[1] … names[n-1] fixed[n], names with their braces.
struct Pieces {
    std::vector<std::string_view> fixed, names;
    std::size_t fixed_size = 0;
};

Pieces cut(std::string_view key) {
    Pieces pieces;
    std::size_t from = 0;
    for (std::size_t open = key.find('{'); open != NONE; open = key.find('{', from)) {
        const std::size_t close = key.find('}', open);
        if (close == NONE) break;
        pieces.fixed.push_back(key.substr(from, open - from));
        pieces.names.push_back(key.substr(open, close + 1 - open));
        from = close + 1;
    }
    pieces.fixed.push_back(key.substr(from));
    for (const std::string_view words : pieces.fixed) pieces.fixed_size += words.size();
    return pieces;
}

// Whether `rest`, the text after fixed[i], reads as names[i] fixed[i+1] … fixed[n],
// each value at least one character; `values` gets the earliest reading.
bool reads_as(const Pieces& pieces, std::string_view rest, std::size_t i, std::vector<std::string_view>& values) {
    const std::string_view next = pieces.fixed[i + 1];
    if (i + 1 == pieces.names.size()) {
        if (rest.size() <= next.size() || !rest.ends_with(next)) return false;
        values.push_back(rest.substr(0, rest.size() - next.size()));
        return true;
    }
    for (std::size_t at = rest.find(next, 1); at != NONE; at = rest.find(next, at + 1)) {
        values.push_back(rest.substr(0, at));
        if (reads_as(pieces, rest.substr(at + next.size()), i + 1, values)) return true;
        values.pop_back();
    }
    return false;
}

// The language's text for exactly this key; none when its table has no row,
// as the lookup then hands back (a tail of) the key itself.
std::optional<std::string_view> stored(Language language, std::string_view key) {
    const std::string_view shown = language.tr(key);
    const std::less_equal<const char*> at_most;
    if (at_most(key.data(), shown.data()) && at_most(shown.data(), key.data() + key.size())) return std::nullopt;
    return shown;
}

std::optional<std::string> one_message(Language language, std::string_view english);

// The translation with each placeholder put in once: braces in a value stay as they are.
std::string filled(Language language, std::string_view translation, const Pieces& pieces,
                   const std::vector<std::string_view>& values) {
    std::string out;
    for (std::size_t at = 0; at < translation.size();) {
        std::size_t k = 0;
        while (k < pieces.names.size() && !translation.substr(at).starts_with(pieces.names[k])) ++k;
        if (k == pieces.names.size()) {
            out += translation[at++];
            continue;
        }
        const std::optional<std::string> reason =
            pieces.names[k] == REASON ? one_message(language, values[k]) : std::nullopt;
        out += reason ? std::string_view(*reason) : values[k];
        at += pieces.names[k].size();
    }
    return out;
}

struct Template {
    std::string_view key;
    Pieces pieces;
};

// The catalogue's templates with words to match, cut once: the notice bar looks
// its warning up on every frame.
const std::vector<Template>& cut_templates() {
    static const std::vector<Template> all = [] {
        std::vector<Template> out;
        for (const std::string_view key : templates()) {
            Pieces pieces = cut(key);
            if (!pieces.names.empty() && pieces.fixed_size > 0) out.push_back({key, std::move(pieces)});
        }
        return out;
    }();
    return all;
}

// The template a message reads as, with what each placeholder stood for: of those
// it matches, the one with the most fixed words.
struct Reading {
    const Template* form;
    std::vector<std::string_view> values;
};

std::optional<Reading> reading(std::string_view english) {
    std::optional<Reading> best;
    for (const Template& form : cut_templates()) {
        const Pieces& pieces = form.pieces;
        if (best && best->form->pieces.fixed_size >= pieces.fixed_size) continue;
        std::vector<std::string_view> values;
        if (!english.starts_with(pieces.fixed.front()) ||
            !reads_as(pieces, english.substr(pieces.fixed.front().size()), 0, values))
            continue;
        best = Reading{&form, std::move(values)};
    }
    return best;
}

std::optional<std::string> one_message(Language language, std::string_view english) {
    if (const auto row = stored(language, english)) return std::string(*row);
    const std::optional<Reading> read = reading(english);
    if (!read) return std::nullopt;
    return filled(language, language.tr(read->form->key), read->form->pieces, read->values);
}

// A text cut after each of `marks` that a blank follows; the blank goes.
std::vector<std::string_view> cut_after(std::string_view text, std::string_view marks) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
        if (marks.find(text[at]) != NONE && text[at + 1] == ' ') {
            out.push_back(text.substr(from, at + 1 - from));
            from = at + 2;
        }
    }
    out.push_back(text.substr(from));
    return out;
}

// The parts looked up one by one, joined again; those without a row stay as written.
std::string joined(Language language, const std::vector<std::string_view>& parts) {
    std::string out;
    for (const std::string_view part : parts) {
        std::optional<std::string> shown = one_message(language, part);
        // A sentence longer than any key is looked up clause by clause.
        for (const std::string_view ends : CLAUSE_ENDS) {
            if (shown || part.size() <= MAX_KEY) break;
            const std::vector<std::string_view> clauses = cut_after(part, ends);
            if (clauses.size() > 1) shown = joined(language, clauses);
        }
        // Parts that end in a full-width mark run on without a blank.
        if (!out.empty() && static_cast<unsigned char>(out.back()) < 0x80) out += ' ';
        out += shown ? std::string_view(*shown) : part;
    }
    return out;
}

}  // namespace

std::string shown_message(Language language, std::string_view english) {
    if (language == Language::English) return std::string(english);
    // Paragraphs (the warnings of an opened file, one each) are messages of their own.
    if (const std::size_t gap = english.find("\n\n"); gap != NONE)
        return shown_message(language, english.substr(0, gap)) + "\n\n" +
               shown_message(language, english.substr(gap + 2));
    if (auto whole = one_message(language, english)) return std::move(*whole);
    return joined(language, cut_after(english, ".?!"));
}

std::optional<std::string_view> message_key(std::string_view english) {
    for (std::uint8_t language = 1; language < Language::COUNT; ++language)
        if (stored(static_cast<Language::Value>(language), english)) return english;
    if (std::optional<Reading> read = reading(english)) return read->form->key;
    return std::nullopt;
}

}  // namespace orlith_ui::i18n
