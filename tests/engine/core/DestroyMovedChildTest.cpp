// Destroying a tree whose hooks move one of its children elsewhere (a pool taking back the
// entries of a list as the list is disabled) leaves no pointer to the freed child behind.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct TakesChildBack : Component {
    Ref<Transform> shelf;
    void OnDisable() override {
        Transform* s = shelf.Get();
        if (!s) return;
        while (transform()->childCount() > 0) transform()->GetChild(0)->SetParent(s, false);
    }
};

TEST(DestroyImmediate, AChildMovedOutByAHookIsUnlinkedFromItsNewParent) {
    for (bool toRoot : {false, true}) {
        SCOPED_TRACE(toRoot ? "moved to the root" : "moved under another object");
        Engine e;
        GameObject* shelf = e.scene().CreateObject("Shelf");
        GameObject* list = e.scene().CreateObject("List");
        auto* hook = list->AddComponent<TakesChildBack>();
        if (!toRoot) hook->shelf = shelf->transform();
        GameObject* entry = e.scene().CreateObject("Entry", list->transform());
        if (toRoot) {
            // The hook moves the entry to the root instead.
            struct ToRoot : Component {
                void OnDisable() override {
                    if (transform()->parent()) transform()->SetParent(nullptr, false);
                }
            };
            entry->AddComponent<ToRoot>();
        }
        Ref<GameObject> entryRef(entry);
        size_t rootsBefore = e.scene().roots().size();
        e.scene().DestroyImmediate(list);
        EXPECT_FALSE(entryRef); // it went with the tree it was in when the destroy began
        EXPECT_EQ(shelf->transform()->childCount(), 0u);
        EXPECT_EQ(e.scene().roots().size(), rootsBefore - 1); // only the shelf is left of the two
        e.scene().DestroyImmediate(shelf); // walks its children: nothing freed may be among them
    }
}

} // namespace
