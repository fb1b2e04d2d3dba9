/*
 * Builds the shared factory on first use, registering the kinds during construction.
 */
#include "engine/cutscene/entries/entry_factory.h"

namespace cutscene {

EntryFactory& EntryFactory::Instance() {
    static EntryFactory factory;
    return factory;
}

EntryFactory::EntryFactory() { RegisterEntryKinds(*this); }

}  // namespace cutscene
