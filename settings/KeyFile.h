// A freedesktop key file (a desktop entry, mimeapps.list) held line by line, so an edit
// changes only the lines it must and keeps comments, other groups and their order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KeyFile {
public:
    explicit KeyFile(std::string_view text = {});

    // The lines again, each ended by a newline.
    std::string Text() const;

    // The raw value of the key's first line in the group's first occurrence; spaces around
    // the '=' are not part of it.
    std::optional<std::string> Value(std::string_view group, std::string_view key) const;
    // Rewrites the key's line, or adds it after the group's last entry, or adds the group
    // at the end of the file.
    void SetValue(std::string_view group, std::string_view key, std::string_view value);
    // False when there was no such key.
    bool RemoveKey(std::string_view group, std::string_view key);

private:
    struct Range {
        std::size_t begin, end; // lines after the header, up to the next header
    };
    std::optional<Range> FindGroup(std::string_view group) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

    std::vector<std::string> lines;
};

// The items of a list value ("a.desktop;b.desktop;"), empty items dropped.
std::vector<std::string> SplitKeyFileList(std::string_view value);
// Items joined as a list value, each ended by ';'.
std::string JoinKeyFileList(const std::vector<std::string>& items);
