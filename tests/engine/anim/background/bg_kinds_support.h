#pragma once
// What the element-kind tests share: the background-scene fixture with a scene, a Lua holder
// for entries written as text, pictures of known sizes, and helpers to save an element to
// text and to make one from an entry.

#include <memory>
#include <string>

#include "engine/anim/background/bg_element.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/core/script/state_holder.h"
#include "tests/engine/anim/background/bg_test_support.h"

namespace bgtest {

class BGKindsTest : public BGSceneTest {
protected:
    void SetUp() override;

    // The first entry of a Lua array written as text, kept alive by the holder.
    script::LuaRef Entry(const std::string& text);
    // An element made by the factory from the entry text (null when none is made).
    std::unique_ptr<background::BGElement> Make(const std::string& text);
    // The element's Save output inside one anonymous table.
    static std::string SaveText(const background::BGElement& element);
    // Forgets the draws recorded so far.
    void ClearDraws() { Gfx().ClearRecord(); }

    background::BGScene m_scene;
    script::StateHolder m_holder;

private:
    int32_t m_entries = 0;
};

}  // namespace bgtest
