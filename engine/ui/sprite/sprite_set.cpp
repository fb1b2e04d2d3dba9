/*
 * Fills, searches and empties the registry of sprite entries. Lua elements pass through
 * ReadDefinition and CreateSprite, binary records through ReadSpriteSetBinary, and both end in
 * AddEntry, which puts a plain pointer in the name index and the owning pointer in m_entries.
 * Pictures load either while an entry is made or later through Init. The useCount kept by the
 * sprites decides which entries Clear must keep alive and which images FreeUnused may unload.
 */
#include "engine/ui/sprite/sprite_set.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/vfs/vfs.h"
#include "engine/ui/sprite/sprite_set_binary.h"

namespace ui {

// One element of a Lua file's "Sprites" table.
struct SpriteDefinition {
    std::string name;
    std::string imageFile;
    // The size is the frame count and the sign the frame order: -8 means eight frames that run
    // down the columns. With 0 the element is skipped.
    int32_t spriteC = 0;
    // Ends up as the entry's frameRate, so it counts frames per second: 10 shows each frame for a
    // tenth of a second. A negative sign is dropped.
    int32_t frameTime = 10;
    // CreateSprite raises anything below 1 to 1, so the default 0 gives a single column or row.
    int32_t gridU = 0;
    int32_t gridV = 0;
    bool flipU = false;
    bool flipV = false;
    int32_t clipX = 0;
    int32_t clipY = 0;
    bool localized = false;
    bool force = false;
    bool reverseAnim = false;
    bool forceMipmap = false;
    int32_t width = 0;
    int32_t height = 0;
};

namespace {

// The last argument of each call repeats the initial value in SpriteDefinition, so the two have to
// change together.
SpriteDefinition ReadDefinition(const script::LuaRef& table) {
    SpriteDefinition d;
    d.name = script::ScriptHelper::GetTableString(table, "Name", "");
    d.imageFile = script::ScriptHelper::GetTableString(table, "ImageFile", "");
    d.spriteC = script::ScriptHelper::GetTableInt(table, "SpriteC", 0);
    d.frameTime = script::ScriptHelper::GetTableInt(table, "FrameTime", 10);
    d.gridU = script::ScriptHelper::GetTableInt(table, "GridU", 0);
    d.gridV = script::ScriptHelper::GetTableInt(table, "GridV", 0);
    d.flipU = script::ScriptHelper::GetTableBool(table, "FlipU", false);
    d.flipV = script::ScriptHelper::GetTableBool(table, "FlipV", false);
    d.clipX = script::ScriptHelper::GetTableInt(table, "ClipX", 0);
    d.clipY = script::ScriptHelper::GetTableInt(table, "ClipY", 0);
    d.localized = script::ScriptHelper::GetTableBool(table, "Localized", false);
    d.force = script::ScriptHelper::GetTableBool(table, "Force", false);
    d.reverseAnim = script::ScriptHelper::GetTableBool(table, "ReverseAnim", false);
    d.forceMipmap = script::ScriptHelper::GetTableBool(table, "ForceMipmap", false);
    d.width = script::ScriptHelper::GetTableInt(table, "Width", 0);
    d.height = script::ScriptHelper::GetTableInt(table, "Height", 0);
    return d;
}

}  // namespace

// The process's set lives until the process ends: widgets of other long-lived objects may
// still show its entries while the program's statics are destroyed.
SpriteSet& SpriteSet::GetInstance() {
    static SpriteSet* instance = new SpriteSet();
    return *instance;
}

SpriteSet::SpriteSet() = default;

SpriteSet::~SpriteSet() { Clear(); }

void SpriteSet::AddSet(const std::string& file, bool remember) {
    // Paths are compared as exact strings: another spelling of the same file counts as a new one.
    if (remember && std::find(m_files.begin(), m_files.end(), file) != m_files.end()) {
        LOG_COMMENT << "Sprite set already loaded, ignoring: " << file;
        return;
    }
    script::ReadLua reader;
    if (!reader.Open(file)) {
        LOG_ERROR << "Unable to load Sprite set " << file << "!";
        return;
    }
    // Added only once the file has opened, so a failed file can be tried again, and before any
    // entry is made, because CreateSprite takes the last position of this list as the entry's
    // fileIndex.
    if (remember) m_files.push_back(file);

    std::vector<std::string> missing;
    if (reader.BeginTable("Sprites") && reader.StartTableIteration(0)) {
        do {
            const SpriteDefinition definition = ReadDefinition(reader.GetCurrent());
            // The first entry of a name wins, also across files.
            if (const SpriteInstance* existing = GetSprite(definition.name)) {
                LOG_WARNING << "Duplicate sprite found " << definition.name << "(" << definition.imageFile
                            << "). Already exists as (" << existing->GetImageFile();
                // In a do-while loop, continue jumps to the condition, so the iteration still
                // moves on to the next element.
                continue;
            }
            if (definition.spriteC == 0 || definition.name.empty() || definition.imageFile.empty()) continue;
            if (!CreateSprite(definition)) {
                missing.push_back("Missing Sprite " + definition.name + " : " + definition.imageFile);
            }
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    for (const std::string& line : missing) LOG_ERROR << line;
}

// Expects a name and an image file that are not empty, and a name not yet in the set; AddSet
// checks both. Nothing is registered before AddEntry, so an early return simply deletes the new
// entry.
bool SpriteSet::CreateSprite(const SpriteDefinition& definition) {
    auto entry = std::make_unique<SpriteInstance>();
    entry->SetName(definition.name);
    entry->SetImageFile(definition.imageFile);
    entry->frameCount = std::abs(definition.spriteC);
    entry->frameRate = std::abs(definition.frameTime);
    entry->gridU = std::max(definition.gridU, 1);
    entry->gridV = std::max(definition.gridV, 1);
    entry->clipX = definition.clipX;
    entry->clipY = definition.clipY;
    entry->Set(SpriteInstance::kForce, definition.force);
    entry->Set(SpriteInstance::kFlipU, definition.flipU);
    entry->Set(SpriteInstance::kFlipV, definition.flipV);
    entry->Set(SpriteInstance::kColumnOrder, definition.spriteC < 0);
    entry->Set(SpriteInstance::kLocalized, definition.localized);
    entry->Set(SpriteInstance::kUnclipped, definition.clipX == 0 && definition.clipY == 0);
    entry->Set(SpriteInstance::kReverseAnim, definition.reverseAnim);
    entry->Set(SpriteInstance::kForceMipmap, definition.forceMipmap);
    entry->fileIndex = static_cast<int32_t>(m_files.size()) - 1;

    // A forced entry loads at once even with load-on-demand on. Other entries then go in without a
    // check that their image exists.
    if (!m_loadOnDemand || definition.force) {
        entry->Init();
        // A localized entry stays without its picture, since DropLocalizedImages can clear the
        // failure and let another language's folder supply it.
        if (!entry->GetImage() && !definition.localized) return false;
    }
    // Set after Init, so the definition's values are the ones that remain.
    entry->width = definition.width;
    entry->height = definition.height;
    // Has to come before the move below, which leaves the local pointer null.
    if (entry->GetImage() && m_loadProgress) m_loadProgress();
    AddEntry(std::move(entry));
    return true;
}

bool SpriteSet::LoadBinary(const std::string& file) {
    // The old entries go before the file is even looked for, so a failed load leaves the set
    // empty.
    Clear();
    vfs::VFSFile data;
    if (!vfs::VFS::Instance().GetFile(file, data)) {
        LOG_ERROR << "Unable to load Sprite set " << file << "!";
        return false;
    }
    std::vector<std::unique_ptr<SpriteInstance>> records;
    if (!ReadSpriteSetBinary(data.GetData(), data.GetSize(), file, records)) return false;
    for (auto& record : records) {
        // The plain pointer is taken before the move. When AddEntry refuses the record it is
        // already deleted, so the loop must go on without touching it.
        SpriteInstance* entry = record.get();
        if (!AddEntry(std::move(record))) continue;  // a repeated name: the first stays
        // Whatever the load-on-demand setting, unforced records get no image here; a sprite that
        // uses one calls Init later.
        if (entry->Has(SpriteInstance::kForce)) entry->Init();
    }
    return true;
}

// The index is asked first, so a refused entry never reaches m_entries and is deleted with the
// parameter on return.
bool SpriteSet::AddEntry(std::unique_ptr<SpriteInstance> entry) {
    if (!entry || !m_byName.Add(entry->GetName(), entry.get())) return false;
    m_entries.push_back(std::move(entry));
    return true;
}

SpriteInstance* SpriteSet::GetSprite(const std::string& name) const { return m_byName.Find(name); }

SpriteInstance* SpriteSet::GetSpriteLoaded(const std::string& name) const {
    SpriteInstance* entry = GetSprite(name);
    // Init gives up at once after an earlier failure, so repeated calls do not search for a
    // missing file again.
    if (entry && m_loadOnDemand && !entry->GetImage()) entry->Init();
    return entry;
}

void SpriteSet::FreeUnused(bool force) {
    for (const auto& entry : m_entries) {
        if (force || entry->useCount <= 0) entry->Unload();
    }
}

void SpriteSet::DropLocalizedImages(SpriteInstance& entry) {
    if (!entry.Has(SpriteInstance::kLocalized)) return;
    // Init would return without trying while this flag is set, so dropping the image alone would
    // not bring a failed picture back.
    entry.Set(SpriteInstance::kLoadFailed, false);
    entry.DropImage();
}

void SpriteSet::Clear() {
    // The index holds plain pointers to objects owned by m_entries, so it is emptied before they
    // are deleted.
    m_byName.Clear();
    std::erase_if(m_retired, [](const std::unique_ptr<SpriteInstance>& entry) { return entry->useCount <= 0; });
    // Moving the owner leaves the object at its address, so the pointers held by sprites stay
    // valid. The null left behind is removed by the clear below.
    for (auto& entry : m_entries)
        if (entry->useCount > 0) m_retired.push_back(std::move(entry));
    m_entries.clear();
    // A file whose entries are gone counts as not loaded: adding it again must read it.
    m_files.clear();
}

}  // namespace ui
