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
    SkeletonPreviewOptions o;
    o.skeleton = "player";
    o.animation = "run";
    o.frames = 8;
    o.columns = 4;
    o.skin = "pk_3";
    o.gun = "pistol";
    o.out = out.string();
    ASSERT_EQ(RunSkeletonPreview(o), 0);
    auto image = Image::Load(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4 * 240);  // four 2.4-unit cells at 100 pixels per unit
    EXPECT_EQ(image->height, 2 * 300); // two rows of 3 units
    fs::remove(out);
}

TEST(SkeletonPreview, BadNamesFail) {
    fs::path out = fs::temp_directory_path() / ("slowshot_bad_" + std::to_string(::getpid()) + ".png");
    struct Case { std::string SkeletonPreviewOptions::*field; const char* value; const char* message; };
    const Case cases[] = {
        {&SkeletonPreviewOptions::animation, "moonwalk", "has no animation \"moonwalk\""},
        {&SkeletonPreviewOptions::skin, "pk_999", "has no skin \"pk_999\""},
        {&SkeletonPreviewOptions::skeleton, "CharacterAnimation/Nobody", "CharacterAnimation/Nobody"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        SkeletonPreviewOptions o;
        o.frames = 1;
        o.out = out.string();
        o.*c.field = c.value;
        EXPECT_NE(RunSkeletonPreview(o), 0) << c.value;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.value;
    }
    fs::remove(out);
}

} // namespace
