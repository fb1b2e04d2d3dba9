#pragma once
// For tests of the demo's tips (infos/tutorialtips.lua, read with the framework's tables): a tip
// with both its text keys, and those keys in both languages' string tables.

#include <gtest/gtest.h>

#include <string>

#include "tests/demos/wv1/demo_string_keys.h"
#include "wvh/data/presentation_tables.h"

namespace demotest {

// The tip of that name; null, with a failure, when it is missing or lacks a title or text key.
inline const wvh::WVHTutorialPopupInfo* FindTipWithTexts(const std::string& name) {
    const wvh::WVHTutorialPopupInfo* tip = wvh::WVHTutorialPopupData::Instance().FindByName(name);
    EXPECT_NE(tip, nullptr) << name;
    if (!tip) return nullptr;
    EXPECT_FALSE(tip->promptTitle.empty()) << name;
    EXPECT_FALSE(tip->promptText.empty()) << name;
    return tip->promptTitle.empty() || tip->promptText.empty() ? nullptr : tip;
}

// The tip exists and its title and text keys are in both languages.
inline void ExpectTipTextsInBothLanguages(const std::string& name) {
    SCOPED_TRACE(name);
    if (const wvh::WVHTutorialPopupInfo* tip = FindTipWithTexts(name))
        ExpectKeysInBothLanguages({tip->promptTitle, tip->promptText});
}

}  // namespace demotest
