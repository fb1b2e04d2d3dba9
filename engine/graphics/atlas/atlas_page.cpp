// An atlas page: its render target from the pool, the binary tree of rectangles entries
// are packed into, and the rendering of its entries.
#include "engine/graphics/atlas/atlas_cache.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace graphics {

namespace {

using Node = AtlasCache::AtlasPage::Node;

std::unique_ptr<Node> MakeNode(int32_t x, int32_t y, int32_t width, int32_t height) {
    auto node = std::make_unique<Node>();
    node->x = x;
    node->y = y;
    node->width = width;
    node->height = height;
    return node;
}

// Divides a free leaf that is larger than the entry in one direction: the first child is
// the strip at the node's position that matches the entry in the direction with less room
// left over (height when the room below is at least the room to the right), the second
// child the rest. The first child is then split again, if needed, the other way.
void Split(Node& node, int32_t entryWidth, int32_t entryHeight) {
    const int32_t dw = node.width - entryWidth;
    const int32_t dh = node.height - entryHeight;
    if (dh < dw) {
        node.first = MakeNode(node.x, node.y, entryWidth, node.height);
        node.second = MakeNode(node.x + entryWidth, node.y, dw, node.height);
    } else {
        node.first = MakeNode(node.x, node.y, node.width, entryHeight);
        node.second = MakeNode(node.x, node.y + entryHeight, node.width, dh);
    }
}

Node* InsertInto(Node& node, AtlasCache::AtlasEntry& entry, int32_t width, int32_t height) {
    if (!node.IsLeaf()) {
        if (Node* placed = InsertInto(*node.first, entry, width, height)) return placed;
        return InsertInto(*node.second, entry, width, height);
    }
    if (node.occupant || node.width < width || node.height < height) return nullptr;
    if (node.width == width && node.height == height) {
        node.occupant = &entry;
        return &node;
    }
    Split(node, width, height);
    return InsertInto(*node.first, entry, width, height);
}

void RenderSubtree(const Node* node) {
    if (!node) return;
    if (node->occupant) {
        AtlasCache::AtlasEntry& entry = *node->occupant;
        if (AtlasCache::AtlasEntry::DrawCallback draw = entry.GetDrawCallback()) draw(entry, entry.GetUserData());
    }
    RenderSubtree(node->first.get());
    RenderSubtree(node->second.get());
}

}  // namespace

AtlasCache::AtlasPage::~AtlasPage() { ReleaseTarget(); }

bool AtlasCache::AtlasPage::Renew() {
    ReleaseTarget();
    // The pool labels its targets with the asker's place; pages keep one label of their own.
    m_target = GetRenderCache(kPageSize, kPageSize, 32, "atlas_cache", "AtlasCache::AtlasPage::Renew", 246);
    m_root = Node();
    if (m_target) {
        m_root.width = static_cast<int32_t>(m_target->GetWidth());
        m_root.height = static_cast<int32_t>(m_target->GetHeight());
    }
    return m_target != nullptr;
}

const AtlasCache::AtlasPage::Node* AtlasCache::AtlasPage::Insert(AtlasEntry& entry) {
    Node* node = InsertInto(m_root, entry, entry.m_width, entry.m_height);
    if (node) {
        entry.m_x = node->x;
        entry.m_y = node->y;
    }
    return node;
}

void AtlasCache::AtlasPage::Render() {
    if (!m_target || !m_target->BeginRender()) return;
    m_target->Clear(0);
    RenderSubtree(&m_root);
    m_target->EndRender();
}

void AtlasCache::AtlasPage::ReleaseTarget(bool destroy) {
    if (!m_target) return;
    if (destroy) {
        DestroyRenderCache(m_target);
    } else {
        ReleaseRenderCache(m_target);
    }
    m_target = nullptr;
}

}  // namespace graphics
