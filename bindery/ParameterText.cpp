/*
 * Splits the parameter text into nine fields by backtracking search: From places one field and
 * recurses on the rest, Take stores an accepted field at its index, and Last takes what remains as
 * the ninth. Each (field, start) pair that has failed is flagged and not tried again.
 */
#include "bindery/ParameterText.h"

namespace {

class Splitter {
public:
    Splitter(std::string_view text, const ParameterFieldCheck& check)
        : text(text), check(check), failed(ParameterFieldCount * (text.size() + 1), false) {}

    bool From(std::size_t pos, std::size_t index) {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        if (pos >= text.size()) {
            return false;
        }
        if (index + 1 == ParameterFieldCount) {
            return Last(pos);
        }
        // Remembering dead ends keeps the search linear in the candidates per field.
        std::size_t memo = index * (text.size() + 1) + pos;
        // Field 2 starting at offset 5 of a 20-byte text uses flag 2 × 21 + 5 = 47.
        if (failed[memo]) {
            return false;
        }
        char mark = text[pos];
        if (mark == '\'' || mark == '"') {
            // Candidates are closing marks followed by a space, nearest first; end + 1 < size
            // ensures that following character exists.
            for (std::size_t end = text.find(mark, pos + 1);
                 end != std::string_view::npos && end + 1 < text.size();
                 end = text.find(mark, end + 1)) {
                if (text[end + 1] == ' ' && Take(index, text.substr(pos + 1, end - pos - 1)) &&
                    From(end + 1, index + 1)) {
                    return true;
                }
            }
        } else {
            // A bare field with no later space leaves no room for more fields, so it fails.
            std::size_t end = text.find(' ', pos);
            if (end != std::string_view::npos && Take(index, text.substr(pos, end - pos)) &&
                From(end, index + 1)) {
                return true;
            }
        }
        failed[memo] = true;
        return false;
    }

    std::vector<std::string> fields;

private:
    // Puts the field in place when it passes the check; From() replaces it on the next try.
    bool Take(std::size_t index, std::string_view content) {
        if (check && !check(index, content)) {
            return false;
        }
        // Truncating to index drops the fields of an abandoned try before this one is appended.
        fields.resize(index);
        fields.emplace_back(content);
        return true;
    }

    bool Last(std::size_t pos) {
        std::string_view rest = text.substr(pos);
        // Leading spaces were skipped, so a non-space remains and the trim never empties rest.
        rest = rest.substr(0, rest.find_last_not_of(' ') + 1);
        if (rest.size() >= 2 && (rest.front() == '\'' || rest.front() == '"') &&
            rest.back() == rest.front()) {
            rest = rest.substr(1, rest.size() - 2);
        }
        return Take(ParameterFieldCount - 1, rest);
    }

    std::string_view text;
    // Held by reference; an empty function accepts every field.
    const ParameterFieldCheck& check;
    std::vector<bool> failed;
};

} // namespace

std::optional<std::vector<std::string>> SplitParameterText(std::string_view text,
                                                           const ParameterFieldCheck& check) {
    Splitter splitter(text, check);
    if (!splitter.From(0, 0)) {
        return std::nullopt;
    }
    return std::move(splitter.fields);
}
