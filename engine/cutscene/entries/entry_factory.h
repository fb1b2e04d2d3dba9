#pragma once
// cutscene::EntryFactory: the keyword factory of cutscene entry kinds (keywords ignore
// case). Each kind owns its keyword and registers itself through a Register function of its
// own; entry_kinds.cpp lists those functions, and the factory runs them when it is created
// on first use, so a kind is known before the first entry is asked for.

#include "engine/core/containers/meta_factory.h"
#include "engine/cutscene/entries/vfx_entry.h"

namespace cutscene {

class EntryFactory : public num::MetaFactory0<VFXEntry> {
public:
    static EntryFactory& Instance();

private:
    EntryFactory();
};

// Runs every kind's registration on the factory (entry_kinds.cpp).
void RegisterEntryKinds(EntryFactory& factory);

}  // namespace cutscene
