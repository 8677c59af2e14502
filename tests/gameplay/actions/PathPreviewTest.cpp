#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ActionFixture.h"
#include "engine/core/Log.h"
#include "gameplay/actions/PathPreview.h"

using namespace slowshot;
using namespace slowshot::testing;

namespace {

const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";

engine::EngineConfig SampleConfig() {
    engine::EngineConfig c;
    c.resourceRoot = kData;
    return c;
}

class PathPreviewTest : public ::testing::Test {
protected:
    engine::Engine engine{SampleConfig()};
    PathPreviewTest() {
        RegisterActionTypes(engine.types());
        engine.types().Add<TestEnemy>("TestEnemy");
    }
};

TEST_F(PathPreviewTest, DrawsEveryActionWithJumpsSampledPerTenthOfASecond) {
    auto tpl = engine.resources().LoadTemplate("Checkpoint/Preview Sample");
    ASSERT_TRUE(tpl);
    engine::GameObject* root = engine.Instantiate(*tpl);
    PathDrawing d = PathPreview::Build(*root);
    // Paths are stroked 3 px wide: one per action, in path order.
    std::vector<const PathStroke*> paths;
    for (const PathStroke& s : d.strokes)
        if (s.width == 3.0f) paths.push_back(&s);
    ASSERT_EQ(paths.size(), 4u);
    // The 1.6 s jump: 16 flights of 0.1 s, 17 points, from (8, 0) to x = 8 + 8.485281 * 1.6.
    ASSERT_EQ(paths[1]->points.size(), 17u);
    EXPECT_NEAR(paths[1]->points.back().x, 8.0f + 8.485281f * 1.6f, 1e-4f);
    EXPECT_NEAR(paths[1]->points[8].y, 8.485281f * 0.8f - 4.9f * 0.64f, 1e-4f);
    // The arc's samples come within 0.01 of its apex, vY^2 / 2g = 3.673; the bounds take in the enemies.
    float apex = 0.0f;
    for (glm::vec2 p : paths[1]->points) apex = std::max(apex, p.y);
    EXPECT_NEAR(apex, 72.0f / (2 * 9.8f), 0.01f);
    EXPECT_LE(d.min.x, 0.0f);
    EXPECT_GE(d.max.x, 33.0f);
    // Sampling the swing left its handle where the swing starts.
    EXPECT_EQ(root->transform()->Find("Handle")->position(), glm::vec3(23.6f, 6.9f, 0.0f));
}

TEST_F(PathPreviewTest, WritesAPngOfThePath) {
    std::filesystem::path out = std::filesystem::temp_directory_path() / "slowshot_path_preview_test.png";
    std::filesystem::remove(out);
    ASSERT_EQ(RunPathPreview(engine, "Checkpoint/Preview Sample", out.string(), 320, 180), 0);
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 320u * 180u * 4u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 180u);
    std::filesystem::remove(out);
}

TEST_F(PathPreviewTest, MissingTemplateOrUnwritableFileFailsWithAMessage) {
    engine::LogCapture log;
    EXPECT_EQ(RunPathPreview(engine, "Checkpoint/Nothing Here", "/tmp/unused.png"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Checkpoint/Nothing Here"));
    EXPECT_EQ(RunPathPreview(engine, "Checkpoint/Preview Sample", "/nonexistent-dir/x.png", 64, 36), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write \"/nonexistent-dir/x.png\""));
}

TEST(PreviewImage, StrokesCoverTheirPixelsAndBlendAtTheEdges) {
    PreviewImage image(20, 10, engine::Color{0, 0, 0, 1});
    // A stroke 3 px wide about y = 5 spans 3.5..6.5: row 3's pixel centres sit on its edge.
    image.Line({2, 5}, {18, 5}, 3.0f, engine::Color{1, 0, 0, 1});
    EXPECT_EQ(image.Pixel(10, 5), 0xFF0000FFu); // inside the stroke
    EXPECT_EQ(image.Pixel(10, 0), 0x000000FFu); // well outside
    EXPECT_EQ(image.Pixel(10, 3), 0x800000FFu); // half covered
    image.Disc({5, 5}, 2.0f, engine::Color{0, 1, 0, 1});
    EXPECT_EQ(image.Pixel(5, 5), 0x00FF00FFu);
}

} // namespace
