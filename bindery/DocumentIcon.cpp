/*
 * Finds the program's icon file and works out where a copy goes in the user's hicolor theme: an
 * SVG under scalable, and a square PNG of a theme size under its NxN folder. FindIconSource
 * prefers iconPath.svg over iconPath.png. ThemeIconPath builds the target for a source, and
 * AllThemeIconPaths lists every target it can give for a non-empty folder, so removal covers them
 * all.
 */
#include "bindery/DocumentIcon.h"

#include "settings/TextFile.h"

#include <array>
#include <sys/stat.h>

namespace {

// The folders a PNG may go to; AllThemeIconPaths lists these nine plus scalable, ten paths in all.
constexpr std::array<unsigned, 9> ThemeSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// "48x48" for a square PNG of a theme size, from its IHDR chunk; empty otherwise.
std::string PngThemeFolder(const std::string& path) {
    TextFileContent content = ReadTextFile(path, 64 << 20);
    const std::string& bytes = content.bytes;
    // 24 bytes cover the PNG signature, the IHDR length and tag at bytes 8 to 15, the width at 16
    // and the height at 20, both big-endian; a file not read also gives no folder.
    if (content.status != TextFileContent::Read || bytes.size() < 24 ||
        bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return std::string();
    }
    uint32_t width = BigEndian32(bytes, 16);
    uint32_t height = BigEndian32(bytes, 20);
    for (unsigned size : ThemeSizes) {
        if (width == size && height == size) {
            return std::to_string(size) + "x" + std::to_string(size);
        }
    }
    return std::string();
}

} // namespace

std::optional<IconSource> FindIconSource(const std::string& iconPath) {
    if (IsRegularFile(iconPath + ".svg")) {
        return IconSource{iconPath + ".svg", "scalable", ".svg"};
    }
    if (IsRegularFile(iconPath + ".png")) {
        return IconSource{iconPath + ".png", PngThemeFolder(iconPath + ".png"), ".png"};
    }
    return std::nullopt;
}

std::string ThemeIconPath(const std::string& dataHome, const IconSource& source,
                          const std::string& iconName) {
    return dataHome + "/icons/hicolor/" + source.themeFolder + "/mimetypes/" + iconName +
           source.extension;
}

std::vector<std::string> AllThemeIconPaths(const std::string& dataHome,
                                           const std::string& iconName) {
    std::vector<std::string> paths{dataHome + "/icons/hicolor/scalable/mimetypes/" + iconName +
                                   ".svg"};
    for (unsigned size : ThemeSizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        paths.push_back(dataHome + "/icons/hicolor/" + folder + "/mimetypes/" + iconName + ".png");
    }
    return paths;
}
