#pragma once
// One value of a parsed JSON text. Nodes and their texts live in the tree that a parse
// builds (JsonTree); a node is only borrowed from it.

#include <cstdint>
#include <deque>
#include <memory>

namespace web {

enum JsonType : int32_t {
    kJsonFalse = 0,
    kJsonTrue = 1,
    kJsonNull = 2,
    kJsonNumber = 3,
    kJsonString = 4,
    kJsonArray = 5,
    kJsonObject = 6,
};

struct JsonNode {
    JsonNode* Next = nullptr;   // siblings inside an array or object, in text order
    JsonNode* Prev = nullptr;
    JsonNode* Child = nullptr;  // first element of an array, first member of an object
    int32_t Type = kJsonNull;
    const char* String = nullptr;  // a string's text, UTF-8 and zero-terminated
    int64_t Int = 0;               // a number's value (truncated toward zero); 1 for true
    double Double = 0.0;           // a number's value
    const char* Key = nullptr;     // the member name inside an object; null elsewhere
};

// Everything one parse made: the nodes and one buffer that holds every string and key.
struct JsonTree {
    std::deque<JsonNode> nodes;
    std::unique_ptr<char[]> texts;
    JsonNode* root = nullptr;
};

}  // namespace web
