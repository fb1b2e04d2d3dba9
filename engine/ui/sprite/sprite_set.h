#pragma once
// ui::SpriteSet: the process-wide registry of named sprites (sprite_instance.h). Entries
// come from Lua sprite-set files (global table "Sprites"), added one file after another,
// or from a binary sprite-set file (sprite_set_binary.h) that replaces the whole registry.
// Names are compared without regard to case. Main thread only.
//
// The UI layer above tells the registry two things it cannot know itself: the current
// language's image folder (localized entries load from there) and a callback run each time
// an entry's image has loaded (the loading screen advances its bar).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/ui/sprite/sprite_instance.h"

namespace ui {

struct SpriteDefinition;

class SpriteSet {
public:
    // The texel inset in pixels.
    static constexpr float kTexelInset = 0.5f;

    using LoadProgressCallback = void (*)();

    // Made on first use, destroyed at process exit.
    static SpriteSet& GetInstance();

    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Loads a Lua sprite-set file. With `remember`, a file loaded before is ignored (logged)
    // and a new one is added to the file list.
    void AddSet(const std::string& file, bool remember);
    // Replaces the registry by a binary sprite-set file. False, with the registry empty,
    // when the file is missing, malformed or of another version.
    bool LoadBinary(const std::string& file);

    // The entry of that name (case ignored), or null.
    SpriteInstance* GetSprite(const std::string& name) const;
    // GetSprite; with load-on-demand on, an entry without image loads it first.
    SpriteInstance* GetSpriteLoaded(const std::string& name) const;
    // Asks every entry no sprite shows (or every entry when forced) to unload its image.
    void FreeUnused(bool force);
    // For a localized entry: forgets a failed load and deletes the image, so that the next
    // use loads the current language's picture.
    void DropLocalizedImages(SpriteInstance& entry);
    // Deletes every entry (with its image) and forgets the files they came from. An entry
    // a sprite still shows is only taken out of the set: the sprite keeps drawing it, and it
    // is deleted at a later Clear once no sprite shows it.
    void Clear();

    size_t GetCount() const { return m_entries.size(); }
    // The entry at a position of load order; null past the end.
    SpriteInstance* GetAt(size_t i) const { return i < m_entries.size() ? m_entries[i].get() : nullptr; }
    const std::vector<std::string>& GetFiles() const { return m_files; }

    // Entries from Lua files wait for their first use to load their images. Off at start.
    void SetLoadOnDemand(bool on) { m_loadOnDemand = on; }
    bool IsLoadOnDemand() const { return m_loadOnDemand; }

    // The current language's image folder ("french"); "english" at start.
    void SetLanguageFolder(const std::string& folder) { m_languageFolder = folder; }
    const std::string& GetLanguageFolder() const { return m_languageFolder; }
    void SetLoadProgressCallback(LoadProgressCallback callback) { m_loadProgress = callback; }

    // Adds an entry made elsewhere (the binary reader); false, entry not kept, when the
    // name is taken.
    bool AddEntry(std::unique_ptr<SpriteInstance> entry);

private:
    SpriteSet();
    ~SpriteSet();

    // Makes one entry from a "Sprites" element and keeps it; logs what is skipped. Returns
    // false when the entry was discarded for want of an image.
    bool CreateSprite(const SpriteDefinition& definition);

    num::NamedSet<SpriteInstance> m_byName{false, true, false};
    std::vector<std::unique_ptr<SpriteInstance>> m_entries;
    // Entries taken out by Clear while sprites still showed them.
    std::vector<std::unique_ptr<SpriteInstance>> m_retired;
    std::vector<std::string> m_files;
    bool m_loadOnDemand = false;
    std::string m_languageFolder = "english";
    LoadProgressCallback m_loadProgress = nullptr;
};

}  // namespace ui
