#pragma once
// The compiler's messages in one form, whichever stage wrote them:
//   "name(line): error: text", "name(line,column): error: text", "name: warning: text".
// Internal to the shader compiler.

#include <string>
#include <string_view>

namespace shc::detail {

// The name the front end is given for the source; its log lines carry it.
constexpr std::string_view kFrontEndSourceName = "source";

// Rewrites the front end's log (parse or link) line by line; summary lines are dropped.
std::string FormatFrontEndLog(std::string_view log, const std::string& sourceName);

// One message without a line: "name: error: text" (a `severity` of "error" or "warning").
std::string FormatMessage(const std::string& sourceName, std::string_view severity, std::string_view text);

}  // namespace shc::detail
