/*
 * Holds a JSON tree, or a borrowed node of one, and looks up members by name. Set builds the tree
 * through ParseJson, Find walks the root's child list, and GetString and GetObject check the type
 * of what Find returns. A new Set frees the old tree, so holders that GetObject made from it must
 * be gone by then.
 */
#include "engine/web/json/social_json.h"

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/web/json/json_parser.h"

namespace web {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* a, const std::string& b) {
    // The zero test ends the loop when a is the shorter one, before it reads past a's end.
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] == '\0' || LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return a[b.size()] == '\0';
}

}  // namespace

SocialJSON::~SocialJSON() = default;

void SocialJSON::Clear() {
    m_tree.reset();
    m_root = nullptr;
}

bool SocialJSON::Set(const char* text) {
    if (!text) {
        Clear();
        return false;
    }
    return Set(std::string_view(text, std::strlen(text)));
}

bool SocialJSON::Set(std::string_view text) {
    // Clearing first leaves nothing held after a failed parse; the text must therefore not lie in
    // the tree held so far.
    Clear();
    if (!text.empty() && text.front() == '\'') text.remove_prefix(1);
    if (text.empty()) return false;
    m_tree = ParseJson(text);
    if (!m_tree) {
        LOG_ERROR << "Unable to parse JSON data";
        return false;
    }
    m_root = m_tree->root;
    return true;
}

const JsonNode* SocialJSON::Find(const std::string& key) const {
    if (!m_root) return nullptr;
    // Array elements have no Key and are passed over.
    for (const JsonNode* member = m_root->Child; member; member = member->Next)
        if (member->Key && EqualsIgnoringCase(member->Key, key)) return member;
    return nullptr;
}

std::string SocialJSON::GetString(const std::string& key, const std::string& def) const {
    const JsonNode* member = Find(key);
    if (!member || member->Type != kJsonString) return def;
    return member->String ? std::string(member->String) : std::string();
}

std::unique_ptr<SocialJSON> SocialJSON::GetObject(const std::string& key) const {
    const JsonNode* member = Find(key);
    if (!member || (member->Type != kJsonObject && member->Type != kJsonArray)) return nullptr;
    // The constructor is private, so make_unique could not reach it.
    return std::unique_ptr<SocialJSON>(new SocialJSON(member));
}

}  // namespace web
