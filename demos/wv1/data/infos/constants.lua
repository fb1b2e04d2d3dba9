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
    -- ---- scoring ----
    -- Bonus points of the awards, and the money paid once for each star of a level.
    { Name = "FULL_ORDER_BONUS", ValueStr = "5", Data = 5 },
    { Name = "PREFERRED_ITEM_BONUS", ValueStr = "12", Data = 12 },
    { Name = "ORDER_IN_A_ROW_BONUS", ValueStr = "10", Data = 10 },
    { Name = "QUICK_DELIVERY_BONUS", ValueStr = "15", Data = 15 },
    { Name = "QUICK_DELIVERY_TIME", ValueStr = "8", Data = 8 },
    { Name = "CASHIER_COMBO_BONUS", ValueStr = "10", Data = 10 },
    { Name = "CASH_REWARD_1STAR", ValueStr = "100", Data = 100 },
    { Name = "CASH_REWARD_2STAR", ValueStr = "200", Data = 200 },
    { Name = "CASH_REWARD_3STAR", ValueStr = "300", Data = 300 },
    -- Colours (ARGB as a number) of the award texts over the customers and the player. The
    -- value is read as a float, exact only for multiples of 256: their last byte (blue) is 0.
    { Name = "TEXT_COLOR_ORDER_SCORE", ValueStr = "0xFFFFD200", Data = 4294955520 },
    { Name = "COMBO_TEXT_COLOR_FULL_ORDER", ValueStr = "0xFF7CE000", Data = 4286373888 },
    { Name = "COMBO_TEXT_COLOR_PREFERRED_ITEM", ValueStr = "0xFFE8E800", Data = 4293453824 },
    { Name = "COMBO_TEXT_COLOR_IN_A_ROW", ValueStr = "0xFFFFA000", Data = 4294942720 },
    { Name = "TEXT_COLOR_QUICK", ValueStr = "0xFFFF6000", Data = 4294926336 },
    { Name = "COMBO_TEXT_COLOR_MULTIPLE_PAY", ValueStr = "0xFFC8FF00", Data = 4291362560 },
    -- ---- the shop cat ----
    -- Seconds of patience the cat has on easy, normal and hard before it turns hungry, counted
    -- only while the day runs (the first day's 120 s and the minute or so the last parties
    -- take after closing time); feeding fills it again. Over half of that: the cat asks for
    -- food once in the day, and once fed it stays content to the end of the day on easy and
    -- normal (on hard it may ask again as the last parties leave).
    { Name = "DIFFICULTY_EASY_TUFT_PATIENCE", ValueStr = "120", Data = 120 },
    { Name = "DIFFICULTY_NORMAL_TUFT_PATIENCE", ValueStr = "100", Data = 100 },
    { Name = "DIFFICULTY_HARD_TUFT_PATIENCE", ValueStr = "80", Data = 80 },
}
