-- Named tuning values of the shop. Each is read once, the first time the code that uses it
-- runs; a missing name keeps that code's own default.
Constants = {
    -- The stage's spawn interval is multiplied by these on easy, normal and hard.
    { Name = "DIFFICULTY_EASY_SCALE_SPAWNINTERVAL", ValueStr = "0.8", Data = 0.8 },
    { Name = "DIFFICULTY_NORMAL_SCALE_SPAWNINTERVAL", ValueStr = "1.0", Data = 1.0 },
    { Name = "DIFFICULTY_HARD_SCALE_SPAWNINTERVAL", ValueStr = "1.2", Data = 1.2 },
    -- A customer group's patience is multiplied by these on easy, normal and hard.
    { Name = "DIFFICULTY_EASY_SCALE_PATIENCE", ValueStr = "1.2", Data = 1.2 },
    { Name = "DIFFICULTY_NORMAL_SCALE_PATIENCE", ValueStr = "1.0", Data = 1.0 },
    { Name = "DIFFICULTY_HARD_SCALE_PATIENCE", ValueStr = "0.8", Data = 0.8 },
    -- ---- HUD score stars ----
    -- The colour of the large text shown when the score passes a star's goal, RGB as a
    -- number (0xFFD040, a warm gold); its opacity follows the text's fade.
    { Name = "STAR_MARQUEE_COLOR", ValueStr = "16764992", Data = 16764992 },
}
