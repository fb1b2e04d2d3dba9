#pragma once
// gameflow::BootLoaderSprite: a boot page showing one picture (a sprite-set entry or an
// image file), faded through black. Not full screen it is centred at its natural size;
// full screen it is stretched over the screen (mode 1 and others) or scaled to cover the
// screen with the overflow cut by the screen edges (mode 2). The sprite's own animation
// plays while the page runs.

#include <string>

#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace gameflow {

class BootLoaderSprite : public BootLoaderState {
public:
    explicit BootLoaderSprite(BootLoader& owner);
    ~BootLoaderSprite() override;

    void SetImage(const std::string& name) override;
    void Render() override;
    void Tick(float dt) override;
    // The sprite shows a picture.
    bool IsValid() override;

    const ui::UISprite& GetSprite() const { return m_sprite; }

private:
    ui::UISprite m_sprite;
};

}  // namespace gameflow
