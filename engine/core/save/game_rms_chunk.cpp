/*
 * Keys chunk creators in MetaFactory0 by the id's decimal text, so id 42 is registered, checked
 * and created as "42".
 */
#include "engine/core/save/game_rms_chunk.h"

#include <string>

namespace save {

namespace {

std::string KeywordOf(uint32_t id) { return std::to_string(id); }

}  // namespace

GameRMSChunkFactory& GameRMSChunkFactory::Instance() {
    // Allocated once and never deleted, so it outlives the destructors of other static objects.
    static GameRMSChunkFactory& factory = *new GameRMSChunkFactory();
    return factory;
}

void GameRMSChunkFactory::Register(uint32_t id, Creator creator, bool replace) {
    MetaFactory0::Register(KeywordOf(id), creator, replace);
}

bool GameRMSChunkFactory::IsRegistered(uint32_t id) const {
    return MetaFactory0::IsRegistered(KeywordOf(id));
}

std::unique_ptr<GameRMSChunk> GameRMSChunkFactory::Create(uint32_t id) const {
    return MetaFactory0::Create(KeywordOf(id));
}

}  // namespace save
