/*
 * Loads the resolution presets from a script table and picks among them by name, by closest shape
 * or by largest area that fits. LoadObject turns one table entry into a record in m_records, which
 * the searches walk without changing. The two free functions at the end copy a found record into
 * the launcher's own ResolutionPreset, so the launcher holds no pointer into the records; the
 * first such call also loads the file, through Instance.
 */
#include "engine/gameflow/screen/screen_resolution_data.h"

#include <cmath>
#include <memory>

#include "engine/core/script/scripthelper.h"

namespace gameflow {

namespace {

namespace SH = script::ScriptHelper;

constexpr float kSameRatio = 0.00001f;

}  // namespace

ScreenResolutionData& ScreenResolutionData::Instance() {
    static ScreenResolutionData& data = *new ScreenResolutionData();
    // As the initializer of a second static, Load runs on the first call and is not repeated, even
    // if the file gave no presets.
    static const bool loaded = (data.Load(), true);
    (void)loaded;
    return data;
}

ScreenResolutionData::ScreenResolutionData(std::string fileName) : m_fileName(std::move(fileName)) {}

void ScreenResolutionData::Load() { LoadFromFile(m_fileName, kTableName, true); }

void ScreenResolutionData::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<ScreenResolutionInfo>();
    info->name = SH::GetTableString(entry, "Name", "");
    info->width = SH::GetTableInt(entry, "Width", -1);
    info->height = SH::GetTableInt(entry, "Height", -1);
    info->uiPostCat.Parse(SH::GetTableString(entry, "UIPostCat", ""));
    info->playspaceOffsetX = SH::GetTableFloat(entry, "PlayspaceOffsetX", 0.0f);
    info->playspaceOffsetY = SH::GetTableFloat(entry, "PlayspaceOffsetY", 0.0f);
    info->playspaceScale = SH::GetTableFloat(entry, "PlayspaceScale", 1.0f);
    info->platform.Parse(SH::GetTableString(entry, "Platform", ""));
    // A missing Width or Height reads as -1 and is dropped here. Zero passes, so the searches
    // below have to guard against it themselves.
    if (info->name.empty() || info->width < 0 || info->height < 0) return;
    // The unique_ptr gives up the record only when Add accepts it; a refused one is freed on
    // return.
    if (m_records.Add(info->name, info.get())) info.release();
}

const ScreenResolutionInfo* ScreenResolutionData::FindBest(int32_t width, int32_t height,
                                                           const names::HashedNameList& platforms) const {
    const ScreenResolutionInfo* best = nullptr;
    // Both start values are far above real gaps, so the first usable preset is normally taken at
    // once.
    float bestRatioGap = 1e11f;
    int32_t bestSizeGap = 65535;
    const float wanted = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    for (const auto& item : m_records) {
        const ScreenResolutionInfo* info = item.value;
        if (!info || info->height == 0) continue;
        if (!platforms.empty() && !info->platform.Intersects(platforms)) continue;
        const float ratioGap = std::fabs(static_cast<float>(info->width) / static_cast<float>(info->height) - wanted);
        const int32_t sizeGap = std::abs(info->height - height) + std::abs(info->width - width);
        const bool sameRatio = std::fabs(ratioGap - bestRatioGap) <= kSameRatio;
        // Shape outranks size. For 1280 x 720, a 1280 x 800 preset is only 80 pixels off but has a
        // ratio gap of about 0.18, so it loses to 1920 x 1080 with gap 0. 1600 x 900 then beats
        // that one on size, 500 against 1000.
        if ((sameRatio && sizeGap < bestSizeGap) || (!sameRatio && ratioGap < bestRatioGap)) {
            best = info;
            bestRatioGap = ratioGap;
            bestSizeGap = sizeGap;
        }
    }
    return best;
}

const ScreenResolutionInfo* ScreenResolutionData::FindLargestFitting(int32_t maxWidth, int32_t maxHeight) const {
    const ScreenResolutionInfo* best = nullptr;
    int64_t bestArea = 0;
    for (const auto& item : m_records) {
        const ScreenResolutionInfo* info = item.value;
        if (!info || info->width <= 0 || info->height <= 0 || info->width > maxWidth || info->height > maxHeight) continue;
        const int64_t area = static_cast<int64_t>(info->width) * info->height;
        // The strict comparison keeps the earlier of two presets with equal area.
        if (area > bestArea) {
            best = info;
            bestArea = area;
        }
    }
    return best;
}

namespace {

void CopyPreset(const ScreenResolutionInfo& info, ResolutionPreset& preset) {
    preset.name = info.name;
    preset.width = info.width;
    preset.height = info.height;
}

}  // namespace

bool FitResolutionPreset(int32_t maxWidth, int32_t maxHeight, ResolutionPreset& preset) {
    const ScreenResolutionInfo* info = ScreenResolutionData::Instance().FindLargestFitting(maxWidth, maxHeight);
    if (!info) return false;
    CopyPreset(*info, preset);
    return true;
}

bool LookUpResolutionPreset(const std::string& name, ResolutionPreset& preset) {
    const ScreenResolutionInfo* info = ScreenResolutionData::Instance().FindPreset(name);
    if (!info) return false;
    CopyPreset(*info, preset);
    return true;
}

}  // namespace gameflow
