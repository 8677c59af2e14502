// The browser build has no fontconfig: a pattern names its file among the fonts packed with the
// page (engine/render/FontLookupBrowser.cpp). These cases hold that naming to the font's own
// files, and the game's own font settings to the folder the web build packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/FontSettings.h"
#include "engine/render/TextCache.h"

using namespace engine;

namespace {

class FontFileInFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("slowshot-fonts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"})
            std::ofstream(folder_ / name) << "font";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(FontFileInFolderTest, APatternNamesTheFileOfItsFamilyAndStyle) {
    struct Case {
        const char* pattern;
        const char* file; // "" when there is none
    };
    for (Case c : {Case{"DejaVu Sans", "DejaVuSans.ttf"},
                   Case{"DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf"},
                   Case{"DejaVu Sans:style=Bold Oblique", "DejaVuSans-BoldOblique.ttf"},
                   Case{"DejaVu Sans-12:style=Bold", "DejaVuSans-Bold.ttf"},
                   Case{"DejaVu Sans:weight=200:style=Bold:slant=0", "DejaVuSans-Bold.ttf"},
                   Case{"DejaVu Sans:style=Book", "DejaVuSans.ttf"},
                   Case{"DejaVu Sans:style=Italic", ""},
                   Case{"Liberation Sans", ""},
                   Case{":style=Bold", ""},
                   Case{"", ""}}) {
        SCOPED_TRACE(c.pattern);
        const std::filesystem::path found = FontFileInFolder(folder_, c.pattern);
        if (*c.file) EXPECT_EQ(found, folder_ / c.file);
        else EXPECT_TRUE(found.empty()) << found;
    }
}

// The game's Fonts/Fonts settings find both of their files in the folder the web build packs
// (Debian's DejaVu fonts), so the browser draws text in the same fonts as the desktop.
TEST(FontFileInFolder, TheGamesFontsAreInThePackedFolder) {
    Engine engine;
    const FontSettings fonts = FontSettings::Load(engine.resources());
    const std::filesystem::path packed = "/usr/share/fonts/truetype/dejavu";
    for (const std::string& pattern : {fonts.regular, fonts.bold}) {
        SCOPED_TRACE(pattern);
        const std::filesystem::path file = FontFileInFolder(packed, pattern);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file, FindFontFile(pattern)) << "fontconfig picks another file on the desktop";
    }
    EndFontLookup();
}

} // namespace
