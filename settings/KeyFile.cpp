/*
 * Keeps a key file as its list of lines and answers lookups by rescanning them. FindGroup gives
 * the lines between a group's header and the next header, and FindKey picks the first entry line
 * in that range with the key; Value, SetValue and RemoveKey build on these two. Lines are stored
 * untrimmed, with any carriage return, and only the lines an edit touches change. The list helpers
 * split and join semicolon-separated values.
 */
#include "settings/KeyFile.h"

namespace {

std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return std::string_view();
    }
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsHeader(std::string_view line) {
    line = Trim(line);
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool IsEntry(std::string_view line) {
    line = Trim(line);
    // Lines starting with # and lines with no '=' are never entries, so comments and stray text
    // never match a key.
    return !line.empty() && line.front() != '#' && line.find('=') != std::string_view::npos;
}

std::string_view KeyOf(std::string_view line) {
    return Trim(line.substr(0, line.find('=')));
}

} // namespace

// Splits at each newline; "a\n\nb\n" gives the lines a, empty and b, with no empty line after the
// final newline.
KeyFile::KeyFile(std::string_view text) {
    while (!text.empty()) {
        std::size_t newline = text.find('\n');
        lines.emplace_back(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    }
}

// A file whose last line had no newline gains one here.
std::string KeyFile::Text() const {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

std::optional<KeyFile::Range> KeyFile::FindGroup(std::string_view group) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view header = Trim(lines[i]);
        // Only the first matching header counts, and the name between the brackets is compared
        // untrimmed.
        if (IsHeader(header) && header.substr(1, header.size() - 2) == group) {
            std::size_t end = i + 1;
            while (end < lines.size() && !IsHeader(lines[end])) {
                ++end;
            }
            return Range{i + 1, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> KeyFile::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (IsEntry(lines[i]) && KeyOf(lines[i]) == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> KeyFile::Value(std::string_view group, std::string_view key) const {
    auto range = FindGroup(group);
    if (!range) {
        return std::nullopt;
    }
    auto index = FindKey(*range, key);
    if (!index) {
        return std::nullopt;
    }
    std::string_view line = lines[*index];
    // Takes the text after the first '=', dropping leading blanks and one final carriage return:
    // "Name = x y \r" gives "x y ".
    std::string_view value = line.substr(line.find('=') + 1);
    std::size_t first = value.find_first_not_of(" \t");
    value = first == std::string_view::npos ? std::string_view() : value.substr(first);
    if (!value.empty() && value.back() == '\r') {
        value.remove_suffix(1);
    }
    return std::string(value);
}

void KeyFile::SetValue(std::string_view group, std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    auto range = FindGroup(group);
    if (!range) {
        // A blank line separates the new group unless the file ends blank already or is empty.
        if (!lines.empty() && !Trim(lines.back()).empty()) {
            lines.emplace_back();
        }
        std::string header(1, '[');
        header += group;
        header += ']';
        lines.push_back(std::move(header));
        lines.push_back(std::move(line));
        return;
    }
    if (auto index = FindKey(*range, key)) {
        lines[*index] = std::move(line);
        return;
    }
    // After the group's last non-blank line, so blank lines before the next group stay there.
    std::size_t at = range->end;
    // With group lines "a=1", "", "" before the next header, the new line goes right after "a=1".
    while (at > range->begin && Trim(lines[at - 1]).empty()) {
        --at;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool KeyFile::RemoveKey(std::string_view group, std::string_view key) {
    auto range = FindGroup(group);
    if (!range) {
        return false;
    }
    auto index = FindKey(*range, key);
    if (!index) {
        return false;
    }
    // Only the first line with the key goes.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

// " a ; ;b" gives a and b.
std::vector<std::string> SplitKeyFileList(std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        std::size_t semicolon = value.find(';');
        std::string_view item = Trim(value.substr(0, semicolon));
        if (!item.empty()) {
            items.emplace_back(item);
        }
        value =
            semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
    }
    return items;
}

// Items a and b give "a;b;"; no items give the empty string.
std::string JoinKeyFileList(const std::vector<std::string>& items) {
    std::string value;
    for (const auto& item : items) {
        value += item;
        value += ';';
    }
    return value;
}
