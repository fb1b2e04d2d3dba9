// The cutscene kinds the factory knows, each registered by the kind itself: a kind adds one
// call here, "Kind::Register(factory)", and keeps its keyword in its own file.
#include "engine/cutscene/entries/entry_factory.h"
#include "engine/cutscene/ui/ui_cutscene.h"

namespace cutscene {

void RegisterEntryKinds(EntryFactory& factory) {
    UICutscene::Register(factory);
}

}  // namespace cutscene
