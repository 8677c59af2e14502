// The contact-sheet preview end to end: a sheet is written at the size its grid needs,
// and bad names fail with a message instead of a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/anim/SkeletonPreview.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(SkeletonPreview, WritesAContactSheet) {
    fs::path out = fs::temp_directory_path() / ("slowshot_sheet_" + std::to_string(::getpid()) + ".png");
    const std::string file = out.string();
    const char* argv[] = {"preview", "--preview-skeleton", "player", "--animation", "run", "--frames", "8",
                          "--columns", "4", "--skin", "pk_3", "--gun", "pistol", "--out", file.c_str()};
    ASSERT_EQ(RunSkeletonPreview(int(std::size(argv)), argv), 0);
    auto image = Image::Load(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4 * 240);  // four 2.4-unit cells at 100 pixels per unit
    EXPECT_EQ(image->height, 2 * 300); // two rows of 3 units
    fs::remove(out);
}

TEST(SkeletonPreview, BadNamesFail) {
    fs::path out = fs::temp_directory_path() / ("slowshot_bad_" + std::to_string(::getpid()) + ".png");
    const std::string file = out.string();
    struct Case { const char* option; const char* value; const char* message; };
    const Case cases[] = {
        {"--animation", "moonwalk", "has no animation \"moonwalk\""},
        {"--skin", "pk_999", "has no skin \"pk_999\""},
        {"--preview-skeleton", "CharacterAnimation/Nobody", "CharacterAnimation/Nobody"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const char* argv[] = {"preview", "--frames", "1", c.option, c.value, "--out", file.c_str()};
        EXPECT_NE(RunSkeletonPreview(int(std::size(argv)), argv), 0) << c.value;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.value;
    }
    const char* usage[] = {"preview", "--frames"};
    EXPECT_EQ(RunSkeletonPreview(2, usage), 2);
    fs::remove(out);
}

} // namespace
