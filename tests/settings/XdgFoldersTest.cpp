/*
 * ChooseXdgFolders takes data, config and home values like environment variables and returns both
 * folders, or nullopt when one of them cannot be worked out. A case table shows the rules:
 * absolute values are used with trailing slashes dropped, while empty or relative values fall back
 * to .local/share and .config under an absolute home. A home is needed only when a fallback is
 * needed.
 */
#include "settings/XdgFolders.h"

#include <gtest/gtest.h>

namespace {

TEST(ChooseXdgFoldersTest, VariablesOrHomeFolders) {
    struct Case {
        const char* name;
        const char* data;
        const char* config;
        const char* home;
        // nullopt means no folders can be chosen for this case.
        std::optional<XdgFolders> expected;
    };
    const Case cases[] = {
        {"both set", "/d", "/c", "/home/u", XdgFolders{"/d", "/c"}},
        {"neither set", nullptr, nullptr, "/home/u",
         XdgFolders{"/home/u/.local/share", "/home/u/.config"}},
        {"empty counts as unset", "", "", "/home/u",
         XdgFolders{"/home/u/.local/share", "/home/u/.config"}},
        {"relative values are ignored", "d", "c/", "/home/u",
         XdgFolders{"/home/u/.local/share", "/home/u/.config"}},
        {"trailing slashes dropped", "/d//", "/c/", "/home/u/", XdgFolders{"/d", "/c"}},
        {"home with a trailing slash", nullptr, nullptr, "/home/u/",
         XdgFolders{"/home/u/.local/share", "/home/u/.config"}},
        {"home is the root", nullptr, nullptr, "/", XdgFolders{"/.local/share", "/.config"}},
        {"no home needed", "/d", "/c", nullptr, XdgFolders{"/d", "/c"}},
        {"no home for the data folder", nullptr, "/c", nullptr, std::nullopt},
        {"relative home", "/d", nullptr, "home/u", std::nullopt},
    };
    for (const auto& c : cases) {
        auto folders = ChooseXdgFolders(c.data, c.config, c.home);
        // ASSERT stops the test before expected is dereferenced if presence differs.
        ASSERT_EQ(folders.has_value(), c.expected.has_value()) << c.name;
        if (folders) {
            EXPECT_EQ(folders->dataHome, c.expected->dataHome) << c.name;
            EXPECT_EQ(folders->configHome, c.expected->configHome) << c.name;
        }
    }
}

} // namespace
