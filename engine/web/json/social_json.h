#pragma once
// A parsed JSON reply and look-ups in it by member name (ignoring case). The connection
// manager reads service replies with it: an object "Error" with a string "title", or the
// object "Result".
//
// A holder filled by Set owns its tree; a holder returned by GetObject only borrows a node
// of its owner's tree and must not outlive it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/web/json/json_node.h"

namespace web {

class SocialJSON {
public:
    SocialJSON() = default;
    ~SocialJSON();
    SocialJSON(const SocialJSON&) = delete;
    SocialJSON& operator=(const SocialJSON&) = delete;

    // Forgets what was held, then parses the text (one leading apostrophe is skipped). A null
    // or empty text answers false; a text that does not parse logs "Unable to parse JSON
    // data" and answers false, holding nothing.
    bool Set(const char* text);
    bool Set(std::string_view text);

    // The string member named key (empty when its text is null); def when there is no such
    // member or it is not a string.
    std::string GetString(const std::string& key, const std::string& def) const;
    // A borrowing holder of the member named key when it is an object or an array; null
    // otherwise.
    std::unique_ptr<SocialJSON> GetObject(const std::string& key) const;
    // The first member of the held object whose name equals key, ignoring ASCII case.
    const JsonNode* Find(const std::string& key) const;

    const JsonNode* GetRoot() const { return m_root; }
    bool OwnsTree() const { return m_tree != nullptr; }

private:
    explicit SocialJSON(const JsonNode* borrowed) : m_root(borrowed) {}
    void Clear();

    std::unique_ptr<JsonTree> m_tree;  // set only in an owning holder
    const JsonNode* m_root = nullptr;
};

}  // namespace web
