/*
 * Pairs one begin with one end on the background loader; the flag makes a destructor that runs
 * after End do nothing.
 */
#include "engine/graphics/images/loader_priority_scope.h"

#include "engine/core/vfs/background_loader.h"

namespace graphics {

LoaderPriorityScope::LoaderPriorityScope() {
    vfs::BackgroundLoader::Instance().BeginPriorityScope();
    m_armed = true;
}

LoaderPriorityScope::~LoaderPriorityScope() { End(); }

void LoaderPriorityScope::End() {
    if (!m_armed) return;
    vfs::BackgroundLoader::Instance().EndPriorityScope();
    m_armed = false;
}

}  // namespace graphics
