#pragma once
// AtlasCache: many small pictures drawn at run time, packed into a few large render targets
// (pages) so that each is rendered once into its place and then drawn from the shared page.
//
// Each picture is an AtlasEntry that knows how to draw itself (its draw callback). Its user
// makes it, adds it with AddImage (the cache owns it from then on), looks it up again with
// AcquireEntry and lets go of it with ReleaseImage; entries are reference counted and named,
// the names compared without regard to case. Whenever the entries or their options change
// the cache is dirty, and the next Update packs every entry afresh into 2048 x 2048 pages
// (largest first, a binary tree of free rectangles per page) and renders each page through
// the entries' callbacks. Between updates an entry's page and position stay as they are, so
// AtlasEntry::Bind and the entry's position give what to draw from.
//
// Pages take their targets from the renderer's pool (GetRenderCache) and give them back on
// every re-pack and on ReleasePages. A page whose target could not be had renders nothing,
// and its entries bind nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"

namespace graphics {

class ImageCache;

class AtlasCache {
public:
    // Side of a page in pixels, and the pixels added to each entry's width and height so
    // that packed pictures never touch.
    static constexpr int32_t kPageSize = 2048;
    static constexpr int32_t kPadding = 3;

    class AtlasPage;

    // One picture. Creators may derive from it to keep fields of their own.
    class AtlasEntry {
    public:
        // Renders the entry's picture at its position (GetX, GetY, in page pixels) while its
        // page is the render target.
        using DrawCallback = void (*)(AtlasEntry& entry, void* userData);

        // Where the picture is on the screen, in screen units (0 to 1).
        struct Rectangle {
            float left = 0.0f;
            float top = 0.0f;
            float right = 0.0f;
            float bottom = 0.0f;
        };

        // `owner` is the object the picture shows; `option` is the creator's option, which
        // AcquireEntry compares. The reference count starts at 0: AddImage raises it.
        AtlasEntry(const std::string& name, DrawCallback draw, void* userData, void* owner, bool option,
                   const Rectangle& rectangle);
        virtual ~AtlasEntry();
        AtlasEntry(const AtlasEntry&) = delete;
        AtlasEntry& operator=(const AtlasEntry&) = delete;

        // Binds the entry's page on a texture stage (which also makes the page's size the
        // renderer's texel size). Nothing while the entry has no page or its page no target.
        void Bind(uint32_t stage) const;

        const std::string& GetName() const { return m_name; }
        DrawCallback GetDrawCallback() const { return m_draw; }
        void* GetUserData() const { return m_userData; }
        void* GetOwner() const { return m_owner; }
        bool GetOption() const { return m_option; }
        const Rectangle& GetRectangle() const { return m_rectangle; }
        // The creator changes the picture's rectangle; the cache sees it at the next re-pack
        // (SetDirty).
        void SetRectangle(const Rectangle& rectangle) { m_rectangle = rectangle; }

        // Set by packing: the page (null until packed, and when it did not fit), the size in
        // page pixels with the padding, and the position in the page.
        const AtlasPage* GetPage() const { return m_page; }
        int32_t GetWidth() const { return m_width; }
        int32_t GetHeight() const { return m_height; }
        int32_t GetX() const { return m_x; }
        int32_t GetY() const { return m_y; }
        int32_t GetRefCount() const { return m_refCount; }

    private:
        friend class AtlasCache;
        friend class AtlasPage;

        std::string m_name;
        DrawCallback m_draw;
        void* m_userData;
        void* m_owner;
        bool m_option;
        Rectangle m_rectangle;
        AtlasPage* m_page = nullptr;
        int32_t m_width = 0;
        int32_t m_height = 0;
        int32_t m_x = 0;
        int32_t m_y = 0;
        int32_t m_refCount = 0;
    };

    // One page: a render target and the binary tree that divides it into rectangles.
    class AtlasPage {
    public:
        // A rectangle of the page in pixels. A leaf is free or holds one entry; a split node
        // has two children, the first the part at the node's position.
        struct Node {
            std::unique_ptr<Node> first;
            std::unique_ptr<Node> second;
            int32_t width = 0;
            int32_t height = 0;
            int32_t x = 0;
            int32_t y = 0;
            AtlasEntry* occupant = nullptr;

            bool IsLeaf() const { return !first && !second; }
        };

        AtlasPage() = default;
        // Gives the target back to the pool.
        ~AtlasPage();
        AtlasPage(const AtlasPage&) = delete;
        AtlasPage& operator=(const AtlasPage&) = delete;

        // Takes a kPageSize square 32-bit target from the pool; the tree's root spans the
        // target (0 x 0 without one). False when the pool had none.
        bool Renew();
        // Places the entry in the tree: its x and y become the position of the rectangle it
        // got. The node that took it, or null when it does not fit.
        const Node* Insert(AtlasEntry& entry);
        // Clears the target to transparent black and calls the occupants' callbacks, node
        // before its first child's subtree before its second's. Nothing without a target or
        // when drawing into it cannot start.
        void Render();
        // Gives the target back to the pool, or destroys it; the tree stays.
        void ReleaseTarget(bool destroy = false);

        ImageCache* GetTarget() const { return m_target; }
        const Node& GetRoot() const { return m_root; }

    private:
        Node m_root;
        ImageCache* m_target = nullptr;
    };

    // The process's cache, made on first use. Tests may make caches of their own.
    static AtlasCache& Instance();

    AtlasCache();
    ~AtlasCache();
    AtlasCache(const AtlasCache&) = delete;
    AtlasCache& operator=(const AtlasCache&) = delete;

    // The entry of that name with its reference count raised, its option set to `option`
    // (a change marks the cache dirty); null when there is none.
    AtlasEntry* AcquireEntry(const std::string& name, bool option);
    // Adds a new entry (reference count 1) and marks the cache dirty. When an entry of that
    // name is already present, the new one is destroyed and the present one is returned with
    // its reference count raised. Null, and destroyed, for an entry without a name.
    AtlasEntry* AddImage(std::unique_ptr<AtlasEntry> entry);
    // Lowers the named entry's reference count and destroys it at zero. `markDirty` marks
    // the cache dirty whether or not the entry existed. The entry while it remains, else
    // null. When the last entry goes, so do the pages: their targets are destroyed (a page is
    // 16 MB, kept otherwise until the next picture comes) and the freed heap is given back to
    // the system once the renderer has let go of them.
    AtlasEntry* ReleaseImage(const std::string& name, bool markDirty);
    void SetDirty() { m_dirty = true; }
    // When dirty: packs every entry into new pages and renders them.
    void Update();
    // Every page gives its target back to the pool; pages and entries stay (they bind
    // nothing until the next re-pack).
    void ReleasePages();
    // Shows the pages for inspection, three to a row, each a third of the screen wide and
    // high: the page's picture, a red outline and a white box per packing node (filled when
    // the node holds an entry).
    void DebugDraw();

    bool IsDirty() const { return m_dirty; }
    // The entry of that name without touching its count; null when absent.
    AtlasEntry* FindEntry(const std::string& name) const { return m_entries.Find(name); }
    size_t GetEntryCount() const { return m_entries.Count(); }
    // In creation order.
    const std::vector<std::unique_ptr<AtlasPage>>& GetPages() const { return m_pages; }

private:
    // Sizes every entry for the current screen and forgets its place.
    void PrepareEntries();
    // The entries, largest area first; equal areas keep the set's order.
    std::vector<AtlasEntry*> SortedEntries() const;
    // Puts the entry in the first page that takes it, else in a new page.
    void SetupEntry(AtlasEntry& entry);

    std::vector<std::unique_ptr<AtlasPage>> m_pages;
    num::NamedSet<AtlasEntry> m_entries{true, true, false};
    bool m_dirty = false;
};

}  // namespace graphics
