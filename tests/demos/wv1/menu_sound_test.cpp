// The game's sound, with the game run in-process in its data folder on the offscreen window
// and SDL's dummy sound driver: the output opens at start, the menu's music plays into it
// once the main menu shows, and the volumes kept in the save are the device's in the menu at
// the next start.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_sound.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/audio/audio.h"
#include "engine/audio/device/bass_audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/demo/in_process_game.h"
#include "tests/support/scoped_env.h"
#include "tests/support/wait_until.h"

namespace menu_sound_test {

constexpr auto kPatience = std::chrono::seconds(60);

class MenuSound : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(WV_DEMO_DATA_DIR);
        RemoveSave();
        // The game's panels are made by the UI manager, as in the running game; a suite before
        // may have left another host current.
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
    }
    void TearDown() override {
        if (m_app) Stop();
        graphics::Graphics::Destroy();
        std::filesystem::current_path(m_previousFolder);
        RemoveSave();
    }

    static void RemoveSave() {
        std::error_code ec;
        if (const char* home = std::getenv("XDG_DATA_HOME"))
            std::filesystem::remove_all(std::filesystem::path(home) / "velmora" / "mabelsthimbles", ec);
    }

    // Starts the game and runs its frames until the main menu has drawn its first frame.
    bool StartToMenu() { return demorun::StartGameToMenu(m_app, kPatience); }
    // Ends the game as the launcher does: the save is written on the way.
    void Stop() { demorun::StopGame(m_app); }

    static gameflow::UIState* Menu() {
        return dynamic_cast<gameflow::UIState*>(gameflow::GameFlowManager::Instance().GetCurrent());
    }
    static audio::BassAudio& Device() { return dynamic_cast<audio::BassAudio&>(audio::Audio::Instance()); }

    // True when the music channel is playing and its position moves on while the output
    // pulls the mix.
    static bool MusicAdvances() {
        mixer::Mixer& mixer = Device().GetMixer();
        const uint32_t channel = Device().GetMusicChannel();
        if (channel == 0 || mixer.ChannelIsActive(channel) != mixer::Activity::Playing) return false;
        const float before = Device().GetMusicPosition();
        return testsupport::WaitUntil([before] { return Device().GetMusicPosition() > before; },
                                      std::chrono::seconds(5));
    }

    testsupport::ScopedEnv m_driver{"SDL_AUDIODRIVER", "dummy"};
    std::filesystem::path m_previousFolder;
    std::unique_ptr<wv1::WV1App> m_app;
};

TEST_F(MenuSound, TheMenuMusicPlaysIntoTheOpenedOutputOnceTheMenuShows) {
    ASSERT_TRUE(StartToMenu());
    ASSERT_NE(Menu(), nullptr);
    mixer::OutputInfo output;
    ASSERT_TRUE(Device().GetMixer().GetInfo(output));
    EXPECT_EQ(output.output, mixer::Output::Device);
    EXPECT_EQ(output.driver, "dummy");
    EXPECT_EQ(Device().GetMusicName(), "music/theme_main.ogg");
    EXPECT_TRUE(MusicAdvances());
    // The buttons' sounds come from the game's sound bank.
    EXPECT_NE(Device().PlaySound("button_press", 1.0f, 0.0f), 0u);
    // The menu sets the device's volumes from the save's settings.
    const save::GameRMSHeader& settings = m_app->GetSaveStore()->GetHeader();
    EXPECT_EQ(Device().GetSoundVolume(), static_cast<float>(static_cast<int32_t>(settings.soundVolume)));
    EXPECT_EQ(Device().GetMusicVolume(), static_cast<float>(static_cast<int32_t>(settings.musicVolume)));
}

// The shop day asks for its region's theme by name: the game's sound data knows it.
TEST_F(MenuSound, TheLevelMusicPlaysByItsName) {
    ASSERT_TRUE(StartToMenu());
    audio::AudioManager::Instance().SetMusic(wv1::kLevelMusic, true);
    EXPECT_EQ(Device().GetMusicName(), "music/play.ogg");
    EXPECT_TRUE(MusicAdvances());
}

TEST_F(MenuSound, TheSavedVolumesAreTheMenusAtTheNextStart) {
    ASSERT_TRUE(StartToMenu());
    m_app->SetVolumes(35, 0, 35);
    Stop();

    ASSERT_TRUE(StartToMenu());
    EXPECT_EQ(Device().GetSoundVolume(), 35.0f);
    EXPECT_EQ(Device().GetMusicVolume(), 0.0f);
    EXPECT_EQ(Device().GetMusicChannel(), 0u) << "no menu music at a music volume of 0";
    Stop();
}

}  // namespace menu_sound_test
