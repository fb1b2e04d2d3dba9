#pragma once
// Look-ups and moves on the controller's text-keyed name maps. Names are compared by their
// case-insensitive hash, as everywhere in the level, so "Teapot" and "teapot" are one key.

#include <map>
#include <string>

namespace wvh::namemap {

using NameMap = std::map<std::string, std::string>;

// The value stored for the name, or null when the map has no key with the name's hash.
const std::string* Find(const NameMap& map, const std::string& name);

// map[source] = target, after the entry keyed by target (when present) is erased, so that
// choosing back and forth never leaves both directions in the map. An older value of source
// is overwritten.
void Move(NameMap& map, const std::string& source, const std::string& target);

}  // namespace wvh::namemap
