#pragma once
// The sprite test with the mini timer's pictures and sprites: the first look's dial, face and
// hand 40 x 40 pixels, the second look's dial and hand 60 x 60 ("minitimer_*" and
// "timer2_*"), read from a sprite file of the test's folder.

#include <gtest/gtest.h>

#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace timertest {

class MiniTimerSpritesTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Gfx().AddPicture("timer/dial.png", 40, 40);
        Gfx().AddPicture("timer/face.png", 40, 40);
        Gfx().AddPicture("timer/hand.png", 40, 40);
        Gfx().AddPicture("timer/dial2.png", 60, 60);
        Gfx().AddPicture("timer/hand2.png", 60, 60);
        WriteFile("sprites.lua",
                  "Sprites = {\n"
                  "  { Name = 'minitimer_empty', ImageFile = 'timer/dial.png', SpriteC = 1 },\n"
                  "  { Name = 'minitimer_full', ImageFile = 'timer/face.png', SpriteC = 1 },\n"
                  "  { Name = 'minitimer_hand', ImageFile = 'timer/hand.png', SpriteC = 1 },\n"
                  "  { Name = 'timer2_empty', ImageFile = 'timer/dial2.png', SpriteC = 1 },\n"
                  "  { Name = 'timer2_hand', ImageFile = 'timer/hand2.png', SpriteC = 1 },\n"
                  "}\n");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    }
};

}  // namespace timertest
