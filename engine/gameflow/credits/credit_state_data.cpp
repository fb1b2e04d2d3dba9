// The credits screen: reading the credits file (lines, styles, sting and music).
#include <lua.hpp>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/credits/credit_state.h"
#include "engine/gameflow/credits/credit_tag_manager.h"
#include "engine/ui/manager/version_replacer.h"

namespace gameflow {

namespace {

using script::LuaRef;
namespace SH = script::ScriptHelper;

// The style tables of FONTS, by line kind.
constexpr const char* kStyleKeys[CreditState::kStyleCount] = {"Default", "SmallHeader", "BigHeader"};

// Each field has its own fallback: a style table that holds only "Font" gets scale 1 and opaque
// white. The defaults overwrite what the style held before.
void ReadStyle(const LuaRef& table, CreditState::CreditStyle& style) {
    style.font = SH::GetTableString(table, "Font", "");
    style.scale = SH::GetTableFloat(table, "Scale", 1.0f);
    const math::Vec4 colour = SH::GetTableVec4(table, "Color", math::Vec4{1.0f, 1.0f, 1.0f, 1.0f});
    style.colour[0] = colour.x;
    style.colour[1] = colour.y;
    style.colour[2] = colour.z;
    style.colour[3] = colour.w;
}

}  // namespace

// False means that the line is not meant for this version; LoadData then leaves it out.
bool CreditState::ParseLine(const std::string& element, CreditLine& line) {
    std::string text;
    std::string tag;
    util::SplitEnclosed(element, text, tag, '[', ']');
    if (!tag.empty() && !ui::UIVersionReplacer::GetInstance().CheckVersion(tag)) return false;
    line.kind = kKindDefault;
    // The first character picks the kind and is cut from the text below: "#Cast" becomes a big
    // header "Cast", "*Art" a small header "Art". An empty text stays a default line.
    if (!text.empty() && text[0] == '#') line.kind = kKindBigHeader;
    if (!text.empty() && text[0] == '*') line.kind = kKindSmallHeader;
    line.text = line.kind == kKindDefault ? text : text.substr(1);
    // Expansion comes after the marker is cut, so a header can name a tag too. The result is fixed
    // here, at load time.
    line.expanded = CreditTagManager::Instance().ExpandLine(line.text);
    return true;
}

bool CreditState::LoadData() {
    // Cleared before the file is tried, so a failed load leaves no lines, while styles and audio
    // names keep their earlier values.
    m_lines.clear();
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), m_creditsFile)) {
        LOG_ERROR << "Unable to load Credits !";
        return false;
    }
    // The references go before the state closes.
    {
        const LuaRef credits = SH::GetGlobalTable(state.get(), "CREDITS");
        const int32_t count = credits.IsTable() ? SH::GetLength(credits) : 0;
        // Lua arrays count from 1, so the last index is count itself.
        for (int32_t i = 1; i <= count; ++i) {
            // Elements that are not strings are left out.
            const LuaRef element = SH::GetTableElement(credits, i);
            if (!element.IsString()) continue;
            CreditLine line;
            if (ParseLine(SH::ToString(element, ""), line)) m_lines.push_back(std::move(line));
        }
        const LuaRef fonts = SH::GetGlobalTable(state.get(), "FONTS");
        // Without a FONTS table the loop never runs, and a kind without its own table keeps the
        // style it had.
        for (int32_t kind = 0; fonts.IsTable() && kind < kStyleCount; ++kind) {
            const LuaRef style = SH::GetSubTable(fonts, kStyleKeys[kind]);
            if (style.IsTable()) ReadStyle(style, m_styles[kind]);
        }
        const LuaRef audio = SH::GetGlobalTable(state.get(), "AUDIO");
        // Without an AUDIO table the old names stay; with one, a missing field empties its name.
        if (audio.IsTable()) {
            m_stingName = SH::GetTableString(audio, "Sting", "");
            m_musicName = SH::GetTableString(audio, "Music", "");
        }
    }
    return true;
}

}  // namespace gameflow
