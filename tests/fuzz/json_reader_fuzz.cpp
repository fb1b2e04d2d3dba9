// Fuzzes the JSON reader with the input as a reply text (its exact length: nothing after it
// is readable). A parsed tree must hold together: siblings linked both ways, keys on the
// members of objects only, strings zero-terminated, no deeper than the reader's limit; the
// look-ups by name run on every object met.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/json/json_parser.h"
#include "engine/web/json/social_json.h"
#include "tests/fuzz/fuzz_log.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Walk(const web::SocialJSON& holder, const web::JsonNode* node, int depth) {
    const bool container = node->Type == web::kJsonArray || node->Type == web::kJsonObject;
    Check(node->Type >= web::kJsonFalse && node->Type <= web::kJsonObject);
    Check(depth <= web::kMaxJsonDepth || !container);
    if (node->Type == web::kJsonString) Check(node->String && std::strlen(node->String) < (1u << 30));
    if (node->Type != web::kJsonString) Check(node->String == nullptr);
    if (!container) {
        Check(node->Child == nullptr);
        return;
    }
    const web::JsonNode* previous = nullptr;
    for (const web::JsonNode* child = node->Child; child; child = child->Next) {
        Check(child->Prev == previous);
        Check((child->Key != nullptr) == (node->Type == web::kJsonObject));
        Walk(holder, child, depth + 1);
        previous = child;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    // A copy of exactly the input's size, so a read past the end is caught.
    std::vector<char> text(data, data + size);
    web::SocialJSON json;
    if (!json.Set(std::string_view(text.data(), text.size()))) {
        Check(json.GetRoot() == nullptr);
        return 0;
    }
    const web::JsonNode* root = json.GetRoot();
    Check(root != nullptr);
    Walk(json, root, 1);
    if (root->Type == web::kJsonObject) {
        for (const web::JsonNode* member = root->Child; member; member = member->Next) {
            Check(json.Find(member->Key) != nullptr);
            json.GetString(member->Key, "");
            if (auto inner = json.GetObject(member->Key)) inner->GetString("title", "");
        }
    }
    return 0;
}
