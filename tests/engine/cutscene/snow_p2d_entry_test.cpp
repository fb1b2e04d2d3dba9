// The free-running entry kinds "SnowVFX" and "P2DVFX": their files through real Lua, the
// emitter-type names and key, the editor hand-over, and save/load round trips.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/part2d/part2d.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/particles/vfx_p2d.h"
#include "engine/cutscene/particles/vfx_snow_layer.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/support/temp_dir.h"

namespace snow_p2d_entry_test {

using cutscene::VFXP2D;
using cutscene::VFXSnowLayer;

// Saves the entry into memory and returns the text. The bytes are copied into a string because the
// memory file is reached through the writer, which ends with this call. EXPECT is used since the
// ASSERT macros need a function that returns void.
std::string SaveText(cutscene::VFXEntry& entry) {
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    EXPECT_TRUE(entry.SaveState(writer));
    util::MemoryFile* file = writer.GetMemoryFile();
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

class SnowP2DEntryTest : public ::testing::Test {
protected:
    // Write creates a file from the given text, and its result goes straight into Load, so the
    // tests read their scripts through the same path as a file on disk.
    testsupport::TempDir m_dir;
};

// ---- snow ---------------------------------------------------------------------------------------

TEST_F(SnowP2DEntryTest, SnowLayersFollowTheirTablesAndTheSpeedIsClamped) {
    // One file covers the odd inputs together: a speed above the limit, a layer with a zero count
    // and a reversed distance pair, an empty texture name, a value that is no table, and a layer
    // that leaves Distance out.
    VFXSnowLayer entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("snow.lua", R"(SnowVFX = {
        Speed = 3, PreInit = 0, WindDir = { 0.3, 0.4 }, WindRand = 0.25,
        Layers = {
          { Max = 0, Texture = "vfx/flake_a.png", Distance = { 0.9, 0.4 } },
          { Max = 40, Texture = "" },
          "not a table",
          { Max = 25, Texture = "vfx/flake_b.png" },
        } })")));
    vfx::VFXSnow* snow = entry.GetSnow();
    ASSERT_EQ(snow->GetLayerCount(), 2);  // the empty picture and the stray value add nothing
    // Max = 0 gives the default capacity rather than a layer that can hold nothing.
    EXPECT_EQ(snow->GetLayer(0)->GetCapacity(), vfx::VFXSnow::kDefaultParticleCount);
    EXPECT_EQ(snow->GetLayer(0)->GetTextureName(), "vfx/flake_a.png");
    // The file says { 0.9, 0.4 }, yet the smaller number is expected in x, so the pair is put in
    // order on loading.
    EXPECT_FLOAT_EQ(snow->GetLayer(0)->GetDistanceRange().x, 0.4f);
    // Layer 1 is the fourth item of the table: skipped items leave no gap in the numbering.
    EXPECT_EQ(snow->GetLayer(1)->GetCapacity(), 25);
    EXPECT_FLOAT_EQ(snow->GetLayer(1)->GetDistanceRange().y, 1.0f);  // the default (0.5, 1)
    // The 3 in the file is cut to the upper limit of 1.
    EXPECT_FLOAT_EQ(snow->GetSpeed(), 1.0f);
    EXPECT_FALSE(snow->IsPreFill());
    // The length of (0.3, 0.4) is the root of 0.09 + 0.16, which is 0.5.
    EXPECT_FLOAT_EQ(snow->GetWind().GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(snow->GetWind().GetRandomness(), 0.25f);
}

TEST_F(SnowP2DEntryTest, ASnowFileWithoutLayersChangesNothing) {
    const struct {
        const char* label;
        const char* text;
    } cases[] = {
        {"no layers", "SnowVFX = { Speed = 0.2, WindDir = { 1, 0 } }"},
        {"no table", "Other = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VFXSnowLayer entry;
        // An untouched effect supplies the expected defaults, so the test does not have to repeat
        // their numbers and keeps working if they change.
        const vfx::VFXSnow fresh;
        script::StatePtr state(script::ScriptHelper::CreateState(false));
        ASSERT_TRUE(script::ScriptHelper::DoString(state.get(), c.text));
        // Loading still reports success when there is nothing to take over. In the first case the
        // speed and wind are in the table but must be ignored, because without Layers the whole
        // table counts for nothing.
        EXPECT_TRUE(entry.LoadState(state.get()));
        EXPECT_EQ(entry.GetSnow()->GetLayerCount(), 0);
        EXPECT_FLOAT_EQ(entry.GetSnow()->GetSpeed(), fresh.GetSpeed());
        EXPECT_FLOAT_EQ(entry.GetSnow()->GetWind().GetLength(), fresh.GetWind().GetLength());
        EXPECT_EQ(entry.GetSnow()->IsPreFill(), fresh.IsPreFill());
    }
}

TEST_F(SnowP2DEntryTest, ASnowFileRoundTrips) {
    VFXSnowLayer entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("snow.lua", R"(SnowVFX = { Speed = 0.5, PreInit = 1, WindDir = { 0, 0.2 },
        WindRand = 0.1, Layers = { { Max = 30, Texture = "vfx/flake_a.png", Distance = { 0.3, 0.6 } },
                                   { Max = 12, Texture = "vfx/flake_b.png", Distance = { 0.7, 1 } } } })")));
    const std::string first = SaveText(entry);
    EXPECT_NE(first.find("WindBaseForce = 0.100000"), std::string::npos) << first;
    VFXSnowLayer again;
    ASSERT_TRUE(again.Load(m_dir.Write("saved.lua", first)));
    // Comparing the full text checks all saved fields at once. A value that the loader dropped
    // from the saved file would show up here, unless it happened to equal the default.
    EXPECT_EQ(SaveText(again), first);
    // The kind is asked for in lower case but reports its name with the capitals that the files
    // use.
    EXPECT_EQ(cutscene::VFXEntry::CreateFromType("snowvfx")->GetEntryType(), "SnowVFX");
    // Snow entries cannot be copied: Clone gives null, so code that clones entries of mixed kinds
    // has to check the result.
    EXPECT_EQ(entry.Clone(), nullptr);
}

// ---- particle files ---------------------------------------------------------------------------

constexpr const char* kSparks = R"(Part2D = { { Image = "effects/dot.png", MaxC = 20, Lifespan = { 0.5, 1 },
    MinSpeed = { -0.1, -0.1 }, MaxSpeed = { 0.1, 0.1 } } }
System = { SrcWidth = 1024, SrcHeight = 768 }
)";

TEST_F(SnowP2DEntryTest, EmitterTypesReadInAnyCapitalsAndUnknownNamesSaveAsUnknown) {
    const struct {
        const char* name;
        int32_t type;
        const char* saved;
    } cases[] = {
        {"burst", VFXP2D::kTypeBurst, "burst"},
        {"BuRsT", VFXP2D::kTypeBurst, "burst"},
        {"FOLLOW", VFXP2D::kTypeFollow, "follow"},
        {"Continuous", VFXP2D::kTypeContinuous, "continuous"},
        {"sideways", VFXP2D::kTypeUnknown, "unknown"},
        {"", VFXP2D::kTypeUnknown, "unknown"},
    };
    // Each name goes through a load and a save. What is written is the fixed lower-case name of
    // the type and not the spelling in the file: "BuRsT" comes out as "burst". "sideways" comes
    // out as "unknown", so an unrecognised name is lost after one save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VFXP2D entry;
        ASSERT_TRUE(entry.Load(m_dir.Write("p.lua", std::string(kSparks) + "VFXP2DEmitter = { Type = \"" + c.name + "\" }")));
        EXPECT_EQ(entry.GetEmitter()->m_type, c.type);
        EXPECT_FLOAT_EQ(entry.GetEmitter()->m_interval, 2.0f);  // "GenTimeLim" missing
        EXPECT_NE(SaveText(entry).find(std::string("Type = \"") + c.saved + "\""), std::string::npos);
    }
}

TEST_F(SnowP2DEntryTest, TheEKeyCyclesTheEmitterTypeWithItsInterval) {
    VFXP2D entry;
    entry.GetEmitter()->m_type = VFXP2D::kTypeFollow;
    // 0.5 matches none of the intervals expected below, so the first key press has to write the
    // interval as well as the type.
    entry.GetEmitter()->m_interval = 0.5f;
    const struct {
        int32_t type;
        float interval;
    } steps[] = {
        {VFXP2D::kTypeBurst, 2.0f},
        {VFXP2D::kTypeContinuous, 0.01f},
        {VFXP2D::kTypeFollow, 0.01f},
    };
    // The steps depend on each other, as every press starts from the type the last one left. Three
    // presses go once round, from follow through burst and continuous back to follow, which ends
    // with the same 0.01 as continuous.
    for (const auto& step : steps) {
        entry.OnKeyDown(VFXP2D::kKeyCycleType);
        EXPECT_EQ(entry.GetEmitter()->m_type, step.type);
        EXPECT_FLOAT_EQ(entry.GetEmitter()->m_interval, step.interval);
    }
    entry.OnKeyDown(70);  // F: nothing
    EXPECT_EQ(entry.GetEmitter()->m_type, VFXP2D::kTypeFollow);
}

TEST_F(SnowP2DEntryTest, AParticleFileEntryRunsItsEmitterAndPrintsItsType) {
    VFXP2D entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("p.lua", std::string(kSparks) +
                                                    "VFXP2DEmitter = { Type = 'continuous', GenTimeLim = 0.01,"
                                                    " GenMin = { 0.4, 0.4 }, GenMax = { 0.6, 0.6 } }")));
    ASSERT_EQ(entry.GetSystem()->GetGroupCount(), 1);
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    // The print queue belongs to a singleton and may already hold text from earlier tests, so
    // growth is checked and not an absolute size.
    const size_t printed = fonts.GetPrintQueue().size();
    // Twenty ticks of 0.02 make 0.4 in all, many times the interval of 0.01. The shortest Lifespan
    // in kSparks is 0.5, so particles born during the loop should still be alive at its end.
    for (int i = 0; i < 20; ++i) entry.Tick(0.02f, false);
    EXPECT_GT(entry.GetSystem()->GetLiveCount(), 0);
    // This has to be an ASSERT, because calling back() on an empty queue would be undefined.
    ASSERT_GT(fonts.GetPrintQueue().size(), printed);
    EXPECT_NE(fonts.GetPrintQueue().back().text.find("E: Emitter type continuous"), std::string::npos);
}

TEST_F(SnowP2DEntryTest, AParticleFileRoundTripsAndClonesWithAContinuousEmitter) {
    VFXP2D entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("p.lua", std::string(kSparks) +
                                                    "VFXP2DEmitter = { Type = 'burst', GenTimeLim = 0.75,"
                                                    " GenMin = { 0.1, 0.2 }, GenMax = { 0.3, 0.4 } }")));
    const std::string first = SaveText(entry);
    VFXP2D again;
    ASSERT_TRUE(again.Load(m_dir.Write("saved.lua", first)));
    EXPECT_EQ(SaveText(again), first);
    EXPECT_EQ(again.GetEmitter()->m_type, VFXP2D::kTypeBurst);
    EXPECT_FLOAT_EQ(again.GetEmitter()->m_boxMax.y, 0.4f);

    std::unique_ptr<cutscene::VFXEntry> copy = entry.Clone();
    // Clone returns the base type. The cast only looks at the object, which stays owned by copy,
    // and gives null if another kind came back.
    auto* p2d = dynamic_cast<VFXP2D*>(copy.get());
    ASSERT_NE(p2d, nullptr);
    EXPECT_EQ(p2d->GetSystem()->GetGroupCount(), 1);
    // The type is the one emitter setting checked here that does not follow the source: a burst
    // emitter is cloned as a continuous one, while its interval of 0.75 and its box are kept.
    EXPECT_EQ(p2d->GetEmitter()->m_type, VFXP2D::kTypeContinuous);
    EXPECT_FLOAT_EQ(p2d->GetEmitter()->m_interval, 0.75f);
    EXPECT_FLOAT_EQ(p2d->GetEmitter()->m_boxMin.x, 0.1f);
    // The cloned emitter must point at the clone's own system. If it still pointed at the
    // source's, it would feed particles into the wrong entry and dangle once that entry was gone.
    EXPECT_EQ(p2d->GetEmitter()->m_system, p2d->GetSystem());
    EXPECT_EQ(cutscene::VFXEntry::CreateFromType("p2dvfx")->GetEntryType(), "P2DVFX");
}

// Holds the particle system and emitter while attached, as the real editor does.
class HoldingEditor : public cutscene::P2DEditor {
public:
    // Has the form SetEditorCreator takes, and ignores the entry, since the system and emitter
    // arrive later through Adopt.
    static std::unique_ptr<cutscene::P2DEditor> Make(VFXP2D&) { return std::make_unique<HoldingEditor>(); }
    void Tick(float) override { ++ticks; }
    void Render() override {}
    void OnMouseHeld(int32_t, const math::Vec2&) override {}
    void OnMousePress(int32_t, const math::Vec2&) override {}
    void OnMouseClick(int32_t, const math::Vec2&) override {}
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
    void OnMouseWheel(int32_t, const math::Vec2&) override {}
    void OnKeyDown(uint32_t key) override { keys.push_back(key); }
    void OnKeyHeld(uint32_t) override {}
    void Adopt(std::unique_ptr<part2d::Part2D> system, std::unique_ptr<part2d::Part2DEmitter> emitter) override {
        // Ownership moves into the editor, so the pointers stay valid for as long as it holds
        // them.
        m_system = std::move(system);
        m_emitter = std::move(emitter);
    }
    // Moving out leaves the member null, so the system can be handed back only once for each
    // Adopt.
    std::unique_ptr<part2d::Part2D> ReleaseSystem() override { return std::move(m_system); }
    std::unique_ptr<part2d::Part2DEmitter> ReleaseEmitter() override { return std::move(m_emitter); }

    int ticks = 0;
    std::vector<uint32_t> keys;
    std::unique_ptr<part2d::Part2D> m_system;
    std::unique_ptr<part2d::Part2DEmitter> m_emitter;
};

TEST_F(SnowP2DEntryTest, TheParticleEditorHoldsTheSystemWhileAttachedAndGivesItBack) {
    VFXP2D entry;
    ASSERT_TRUE(entry.Load(m_dir.Write("p.lua", kSparks)));
    // The raw address is remembered so that the checks below can tell the same object from an
    // equal copy.
    part2d::Part2D* system = entry.GetSystem();
    entry.CreateEditor();
    EXPECT_FALSE(entry.HasEditor());  // no creator registered

    // The creator is static and so shared by all particle entries, which is why the test sets it
    // back to null at the end.
    VFXP2D::SetEditorCreator(&HoldingEditor::Make);
    entry.CreateEditor();
    ASSERT_TRUE(entry.HasEditor());
    // A static cast is enough, as the editor can only have come from HoldingEditor::Make.
    auto* editor = static_cast<HoldingEditor*>(entry.GetEditor());
    EXPECT_EQ(editor->m_system.get(), system);
    // The entry has no system of its own while the editor is attached, so callers must be ready
    // for null in that time.
    EXPECT_EQ(entry.GetSystem(), nullptr);
    // With an editor attached, ticks and keys are passed on to it.
    entry.Tick(0.1f, false);
    entry.OnKeyDown(VFXP2D::kKeyCycleType);
    EXPECT_EQ(editor->ticks, 1);
    EXPECT_EQ(editor->keys, (std::vector<uint32_t>{VFXP2D::kKeyCycleType}));
    // A second call with an editor attached works as a switch: it takes the system and emitter
    // back and drops the editor. The editor pointer above must not be used after this.
    entry.CreateEditor();
    EXPECT_FALSE(entry.HasEditor());
    EXPECT_EQ(entry.GetSystem(), system);
    // The link from emitter to system has to hold after both have travelled to the editor and
    // back.
    EXPECT_EQ(entry.GetEmitter()->m_system, system);
    EXPECT_EQ(entry.GetEmitter()->m_type, VFXP2D::kTypeContinuous);  // the key went to the editor
    VFXP2D::SetEditorCreator(nullptr);
}

}  // namespace snow_p2d_entry_test
