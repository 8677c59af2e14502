// A skeleton named by a template field: the component loads it in Awake from its own field.
// Paths longer than the short-string buffer once read freed memory here (seen under ASan).
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"

namespace {

TEST(SkeletonFromTemplate, LoadsALongSkeletonPathFromItsOwnField) {
    engine::Engine e;
    const std::string path = "CharacterAnimation/Enemy/enemy_SkeletonData";
    std::string error;
    auto tpl = e.resources().ParseTemplate(
        R"({"format": 1, "root": {"name": "Figure", "components": [
              {"type": "SkeletonAnimation", "fields": {"skeletonData": ")" + path + R"("}}]}})",
        "Test/Figure", "Figure.json", error);
    ASSERT_TRUE(tpl) << error;
    engine::GameObject* g = e.Instantiate(*tpl);
    auto* sa = g->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(sa);
    EXPECT_TRUE(sa->valid());
    EXPECT_EQ(sa->skeletonData, path);
    EXPECT_TRUE(sa->FindBone("handR"));
}

} // namespace
