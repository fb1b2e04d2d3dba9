// The common widget keys: which keys and value types a panel file may hold, and a widget
// whose every plain field differs from its default saving, loading and cloning to the same
// panel text.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/field_round_trip.h"

namespace {

using widgettest::WidgetTest;

using WidgetFields = WidgetTest;

// Feeds panel-file text to the loader and judges it by two things: the lines it logs and the text
// the widget saves back. The first test loads one key at a time and reads the verdict from a
// captured log. The later ones build a widget from a Lua table, compare its saved text with a
// fixed text or with the text of an untouched widget, then load that text again and clone the
// widget. A saved text starts with "Panel =", so it is cut at its first brace before it goes back
// to the loader.
enum class Verdict { kAccepted, kWrongType, kNotCommon };

// One key with one value. Both are pasted unchanged into a Lua table, so a string value has to
// bring its own escaped quotes: "\"red\"" is a Lua string, while "7" is a number.
struct KeyCase {
    const char* key;
    const char* value;  // Lua text
    // Names the one message the load must log; kAccepted means that neither of the two may appear.
    Verdict verdict;
};

// Every common key once with a value of its type and once with a value of another type,
// and the keys that are not common.
const KeyCase kKeyCases[] = {
    {"Pos", "{ 0.1, 0.2 }", Verdict::kAccepted},
    {"Pos", "1", Verdict::kWrongType},
    {"Size", "{ 0.1, 0.2 }", Verdict::kAccepted},
    {"Size", "\"big\"", Verdict::kWrongType},
    {"UseMask", "true", Verdict::kAccepted},
    {"UseMask", "1", Verdict::kAccepted},
    {"UseMask", "\"yes\"", Verdict::kWrongType},
    {"MouseOver", "\"a.png\"", Verdict::kAccepted},
    {"MouseOver", "1", Verdict::kWrongType},
    {"MouseOff", "\"a.png\"", Verdict::kAccepted},
    {"MouseOff", "{}", Verdict::kWrongType},
    {"MouseClick", "\"a.png\"", Verdict::kAccepted},
    {"MouseClick", "true", Verdict::kWrongType},
    {"FontAnimOff", "\"pulse\"", Verdict::kAccepted},
    {"FontAnimOff", "2", Verdict::kWrongType},
    {"FontAnimOver", "\"pulse\"", Verdict::kAccepted},
    {"FontAnimOver", "{}", Verdict::kWrongType},
    {"FontAnimClick", "\"pulse\"", Verdict::kAccepted},
    {"FontAnimClick", "false", Verdict::kWrongType},
    {"SnapToHorz", "\"left\"", Verdict::kAccepted},
    {"SnapToHorz", "1", Verdict::kWrongType},
    {"SnapToVert", "\"top\"", Verdict::kAccepted},
    {"SnapToVert", "{}", Verdict::kWrongType},
    {"UV1", "{ 0, 0 }", Verdict::kAccepted},
    {"UV1", "0", Verdict::kWrongType},
    {"UV2", "{ 1, 1 }", Verdict::kAccepted},
    {"UV2", "\"one\"", Verdict::kWrongType},
    {"PlaySoundEvent", "false", Verdict::kAccepted},
    {"PlaySoundEvent", "\"no\"", Verdict::kWrongType},
    {"DisableOverSound", "0", Verdict::kAccepted},
    {"DisableOverSound", "{}", Verdict::kWrongType},
    {"DisableClickSound", "true", Verdict::kAccepted},
    {"DisableClickSound", "\"x\"", Verdict::kWrongType},
    {"ClickSound", "\"ding\"", Verdict::kAccepted},
    {"ClickSound", "true", Verdict::kWrongType},
    {"OverSound", "\"ding\"", Verdict::kAccepted},
    {"OverSound", "3", Verdict::kWrongType},
    {"Cursor", "\"hand\"", Verdict::kAccepted},
    {"Cursor", "{}", Verdict::kWrongType},
    {"Next", "\"b\"", Verdict::kAccepted},
    {"Next", "1", Verdict::kWrongType},
    {"IsPassword", "true", Verdict::kAccepted},
    {"IsPassword", "{}", Verdict::kWrongType},
    {"BlockAll", "1", Verdict::kAccepted},
    {"BlockAll", "\"1\"", Verdict::kWrongType},
    {"ClickThru", "false", Verdict::kAccepted},
    {"ClickThru", "{}", Verdict::kWrongType},
    {"Color", "{ 1, 1, 1, 1 }", Verdict::kAccepted},
    {"Color", "\"red\"", Verdict::kWrongType},
    {"TextColor", "{ 1, 1, 1, 1 }", Verdict::kAccepted},
    {"TextColor", "7", Verdict::kWrongType},
    {"Rotation", "90", Verdict::kAccepted},
    {"Rotation", "\"90\"", Verdict::kWrongType},
    {"Rotation", "true", Verdict::kWrongType},
    {"SkinElement", "\"frame\"", Verdict::kAccepted},
    {"SkinElement", "1", Verdict::kWrongType},
    {"DisabledImg", "\"a.png\"", Verdict::kAccepted},
    {"DisabledImg", "{}", Verdict::kWrongType},
    {"Name", "\"k\"", Verdict::kAccepted},
    {"Name", "5", Verdict::kWrongType},
    {"Font", "\"main\"", Verdict::kAccepted},
    {"Font", "{}", Verdict::kWrongType},
    {"FontScale", "1.5", Verdict::kAccepted},
    {"FontScale", "\"big\"", Verdict::kWrongType},
    {"BorderSize", "{ 0, 0 }", Verdict::kAccepted},
    {"BorderSize", "0", Verdict::kWrongType},
    {"FitText", "true", Verdict::kAccepted},
    {"FitText", "\"y\"", Verdict::kWrongType},
    {"FitTextLine", "true", Verdict::kAccepted},
    {"Localize", "false", Verdict::kAccepted},
    {"Localize", "{}", Verdict::kWrongType},
    {"HJust", "\"left\"", Verdict::kAccepted},
    {"HJust", "0", Verdict::kWrongType},
    {"VJust", "\"top\"", Verdict::kAccepted},
    {"VJust", "{}", Verdict::kWrongType},
    {"MaxInput", "12", Verdict::kAccepted},
    {"MaxInput", "true", Verdict::kWrongType},
    {"CanEdit", "true", Verdict::kAccepted},
    {"CanEdit", "\"y\"", Verdict::kWrongType},
    {"CanEditMultiline", "1", Verdict::kAccepted},
    {"CanEditMultiline", "{}", Verdict::kWrongType},
    {"Text", "\"hello\"", Verdict::kAccepted},
    {"Text", "{}", Verdict::kWrongType},
    {"Underline", "true", Verdict::kAccepted},
    {"Underline", "\"u\"", Verdict::kWrongType},
    {"Additive", "1", Verdict::kAccepted},
    {"Additive", "{}", Verdict::kWrongType},
    {"CanDrag", "1", Verdict::kAccepted},
    {"CanDrag", "true", Verdict::kWrongType},
    {"Active", "0", Verdict::kAccepted},
    {"Active", "false", Verdict::kWrongType},
    {"Visible", "1", Verdict::kAccepted},
    {"Visible", "\"no\"", Verdict::kWrongType},
    {"Floating", "true", Verdict::kAccepted},
    {"Floating", "\"f\"", Verdict::kWrongType},
    {"Tiled", "0", Verdict::kAccepted},
    {"Tiled", "{}", Verdict::kWrongType},
    {"Tip", "\"hint\"", Verdict::kAccepted},
    {"Tip", "4", Verdict::kWrongType},
    {"Tags", "\"a,b\"", Verdict::kAccepted},
    {"Tags", "12", Verdict::kWrongType},
    {"StateFadeTime", "0.5", Verdict::kAccepted},
    {"StateFadeTime", "\"slow\"", Verdict::kWrongType},
    {"Children", "{}", Verdict::kAccepted},
    {"Children", "5", Verdict::kWrongType},
    {"Type", "\"widget\"", Verdict::kAccepted},
    {"Type", "{}", Verdict::kWrongType},
    {"lmb_click", "\"Go()\"", Verdict::kAccepted},
    {"unknown", "\"U()\"", Verdict::kAccepted},
    {"Wobble", "3", Verdict::kNotCommon},
    {"pos", "{ 0, 0 }", Verdict::kNotCommon},
    {"ProgressFull", "\"bar.png\"", Verdict::kNotCommon},
    {"LMB_CLICK", "\"Go()\"", Verdict::kNotCommon},
};

// Runs each row as its own load. The verdict shows only in the log, so the test looks for both
// messages every time: a kWrongType row must log the first and not the second, a kNotCommon row
// the reverse.
TEST_F(WidgetFields, KeyCheckAcceptsCommonKeysOfTheirTypeOnly) {
    for (const KeyCase& test : kKeyCases) {
        // Made anew for each row, so a message logged for one key cannot count for the next one.
        testsupport::LogCapture log;
        // The row { "Pos", "1" } becomes { Name = "k", Pos = 1 }. The rows for Name itself give
        // that key twice, and the later value is the one the check has to see.
        LoadWidget(std::string("{ Name = \"k\", ") + test.key + " = " + test.value + " }");
        // The searched text stops right before the widget's name, because the rows that set Name
        // can change what follows.
        const std::string wrongType = std::string("Key '") + test.key + "' of the wrong type in Widget: ";
        const std::string notCommon = std::string("Key '") + test.key + "' is not a common widget key in Widget: ";
        // Compares two booleans, so a message that appears without cause fails the row just as a
        // missing one does.
        EXPECT_EQ(log.Contains(wrongType), test.verdict == Verdict::kWrongType) << test.key << " = " << test.value;
        EXPECT_EQ(log.Contains(notCommon), test.verdict == Verdict::kNotCommon) << test.key << " = " << test.value;
    }
}

// The switches a file holds as numbers: CanDrag is on for any number but 0, Active and
// Visible only for exactly 1; a boolean there is the wrong type and reads as the default.
TEST_F(WidgetFields, NumberSwitchesReadOnlyNumbers) {
    // Each row pastes its keys behind a fixed name and lists what the three getters must return.
    // The row with fractions shows that they are dropped before the switch is decided: CanDrag =
    // 0.5 counts as 0 and is off, Visible = 1.5 counts as 1 and is on.
    struct Case {
        const char* keys;
        // In the first row no key is given, so it holds the plain defaults. The last row must
        // match it, although it asks for the opposite of all three with booleans.
        bool canDrag, active, visible;
    } const cases[] = {
        {"", false, true, true},
        {"CanDrag = 2, Active = 2, Visible = 2", true, false, false},
        {"CanDrag = 0.5, Active = 1, Visible = 1.5", false, true, true},
        {"CanDrag = -1, Active = 0, Visible = 0", true, false, false},
        {"CanDrag = true, Active = false, Visible = false", false, true, true},
    };
    for (const Case& c : cases) {
        // With no keys the table ends in a comma, { Name = "s",  }, which Lua allows in a table
        // constructor.
        auto widget = LoadWidget(std::string("{ Name = \"s\", ") + c.keys + " }");
        EXPECT_EQ(widget->CanDrag(), c.canDrag) << c.keys;
        EXPECT_EQ(widget->IsActive(), c.active) << c.keys;
        EXPECT_EQ(widget->IsVisible(), c.visible) << c.keys;
    }
}

// Every plain field away from its default. Clicking through clears BlockAll, so the child
// carries BlockAll.
const char kEveryFieldTable[] =
    "{ Name = \"every\", Pos = { 0.1, 0.2 }, Size = { 0.3, 0.4 }, Underline = true, ClickThru = 1, UseMask = true,"
    " UV1 = { 0.25, 0.5 }, UV2 = { 0.75, 0.875 }, Next = \"other\", CanEdit = true, CanDrag = 1, Active = 0,"
    " Visible = 0, Floating = true, IsPassword = true, Tiled = true, PlaySoundEvent = false,"
    " DisableOverSound = true, DisableClickSound = true, ClickSound = \"ding\", OverSound = \"swish\","
    " Cursor = \"hand\", FitText = true, Localize = false, Tip = \"a tip\", StateFadeTime = 0.5,"
    " Children = { { Name = \"kid\", Size = { 0.1, 0.1 }, BlockAll = 1 } } }";

// The font is the host's default font (@FONT@).
const char kEveryFieldSaved[] =
    "Panel =\n"
    "{\n"
    "\tName = \"every\",\n"
    "\tFont = \"@FONT@\",\n"
    "\tFontScale = 1.000000,\n"
    "\tText = \"\",\n"
    "\tUnderline = 1,\n"
    "\tBlockAll = 0,\n"
    "\tClickThru = 1,\n"
    "\tUseMask = 1,\n"
    "\tBorderSize = { 0.005000, 0.005000 },\n"
    "\tPos = { 0.100000, 0.200000 },\n"
    "\tSize = { 0.300000, 0.400000 },\n"
    "\tUV1 = { 0.250000, 0.500000 },\n"
    "\tUV2 = { 0.750000, 0.875000 },\n"
    "\tColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
    "\tAdditive = 0,\n"
    "\tRotation = 0.000000,\n"
    "\tNext = \"other\",\n"
    "\tHJust = \"center\",\n"
    "\tVJust = \"center\",\n"
    "\tCanEdit = 1,\n"
    "\tCanDrag = 1,\n"
    "\tActive = 0,\n"
    "\tVisible = 0,\n"
    "\tFloating = 1,\n"
    "\tIsPassword = 1,\n"
    "\tTiled = 1,\n"
    "\tPlaySoundEvent = 0,\n"
    "\tDisableOverSound = 1,\n"
    "\tDisableClickSound = 1,\n"
    "\tClickSound = \"ding\",\n"
    "\tOverSound = \"swish\",\n"
    "\tCursor = \"hand\",\n"
    "\tTextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
    "\tFitText = 1,\n"
    "\tLocalize = 0,\n"
    "\tType = \"widget\",\n"
    "\tTip = \"a tip\",\n"
    "\tStateFadeTime = 0.500000,\n"
    "\tChildren =\n"
    "\t{\n"
    "\t\t-- Child entry\n"
    "\t\t{\n"
    "\t\t\tName = \"kid\",\n"
    "\t\t\tFont = \"@FONT@\",\n"
    "\t\t\tFontScale = 1.000000,\n"
    "\t\t\tText = \"\",\n"
    "\t\t\tUnderline = 0,\n"
    "\t\t\tBlockAll = 1,\n"
    "\t\t\tClickThru = 0,\n"
    "\t\t\tBorderSize = { 0.005000, 0.005000 },\n"
    "\t\t\tPos = { 0.000000, 0.000000 },\n"
    "\t\t\tSize = { 0.100000, 0.100000 },\n"
    "\t\t\tUV1 = { 0.000000, 0.000000 },\n"
    "\t\t\tUV2 = { 1.000000, 1.000000 },\n"
    "\t\t\tColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
    "\t\t\tAdditive = 0,\n"
    "\t\t\tRotation = 0.000000,\n"
    "\t\t\tHJust = \"center\",\n"
    "\t\t\tVJust = \"center\",\n"
    "\t\t\tTextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
    "\t\t\tType = \"widget\",\n"
    "\t\t},\n"
    "\t},\n"
    "}\n";

// Goes round in three steps that all rest on the same saved text: it must equal the fixed text, a
// widget loaded from it must save it again, and a cloned tree must save it too, apart from the
// root's name.
TEST_F(WidgetFields, EveryPlainFieldSavesLoadsAndClonesToTheSameText) {
    auto widget = LoadWidget(kEveryFieldTable);
    // The table sets no Font, so the name read here is the default one, and the child must print
    // the same name.
    const std::string font = widget->GetTextBlock().GetFontName();
    std::string expected = kEveryFieldSaved;
    // Fills in the marker once for the widget and once for its child; 6 is the length of "@FONT@".
    // The search starts from the front after every replacement, so the loop ends only because a
    // font name does not contain the marker itself.
    for (size_t at = expected.find("@FONT@"); at != std::string::npos; at = expected.find("@FONT@"))
        expected.replace(at, 6, font);
    const std::string saved = SaveText(*widget);
    // An exact match also fixes the order of the keys, the six decimals, and which keys are left
    // out. The child has no Active, Next or UseMask line because those still have their defaults
    // there, while BlockAll = 0 is written for the parent even so.
    EXPECT_EQ(saved, expected);

    // Drops "Panel =" and keeps the bare table that LoadWidget takes. The "-- Child entry" line
    // may stay, since it is a Lua comment.
    auto again = LoadWidget(saved.substr(saved.find('{')));
    // Compares with the saved text and not with the source table, which is spelled differently:
    // UseMask = true there is saved as UseMask = 1.
    EXPECT_EQ(SaveText(*again), saved);

    // CloneTree is needed because Clone leaves the children behind, and the text compared below
    // includes the child. The caller owns the result, so a unique_ptr takes it.
    std::unique_ptr<ui::UIWidget> clone(widget->CloneTree());
    std::string cloned = SaveText(*clone);
    // A clone gets a generated name, so the source's name is put back before the texts are
    // compared. Only the root is patched, which means the child must have kept the name "kid".
    const std::string cloneName = "Name = \"" + clone->GetName() + "\"";
    // The root's name is the first key written, so the first match is the right one. If it were
    // missing, find would return npos and replace would throw std::out_of_range.
    cloned.replace(cloned.find(cloneName), cloneName.size(), "Name = \"every\"");
    EXPECT_EQ(cloned, saved);
}

// The text block's keys away from their defaults: each is read and written, a reload writes
// the same text, and a clone copies all but the multi-line flag.
TEST_F(WidgetFields, TextBlockKeysSaveLoadAndClone) {
    // Key and Lua value pairs, each value different from the default. To cover another text key,
    // add it here; the loop below picks it up.
    const fieldtest::Keys keys = {
        {"Font", "\"other\""},      {"FontScale", "1.5"},        {"BorderSize", "{ 0.01, 0.02 }"},
        {"TextColor", "{ 1, 0, 0, 1 }"}, {"HJust", "\"left\""},   {"VJust", "\"top\""},
        {"MaxInput", "12"},           {"CanEditMultiline", "1"},   {"Text", "\"hello\""},
    };
    // The keys inside "Panel = { ... }".
    auto valuesOf = [](ui::UIWidget& widget) {
        const std::string saved = SaveText(widget);
        // Gives a lookup from key to saved value, so the checks below do not depend on the order
        // in which keys are written.
        return fieldtest::SavedValues(saved.substr(saved.find('{')));
    };
    // What a widget with nothing but a name saves. It is the yardstick for the loop below: a key
    // whose saved value still equals this one was not read. The temporary widget lives until the
    // end of the statement, long enough for the lambda's reference.
    const auto defaults = valuesOf(*LoadWidget("{ Name = \"t\" }"));
    auto widget = LoadWidget("{ Name = \"t\", " + fieldtest::EntryText(keys) + "}");
    const std::string saved = SaveText(*widget);
    auto values = valuesOf(*widget);
    for (const auto& [key, value] : keys) {
        // Stops the test when a key is missing. Going on would let values[key] add an empty entry,
        // which would then upset the comparison with the clone at the end.
        ASSERT_EQ(values.count(key), 1u) << key << " is not written:\n" << saved;
        // Some keys are saved only when they differ from the default, such as MaxInput and
        // CanEditMultiline. They have no entry in the defaults, and for them being written at all
        // is the proof.
        if (defaults.count(key)) {
            // Checks only that the value moved away from the default, not its exact form:
            // FontScale is given as 1.5, and anything but the default 1.000000 passes.
            EXPECT_NE(values[key], defaults.at(key)) << key << " = " << value << " was not read";
        }
    }

    // The reload covers what the loop leaves open: a value saved in a form the loader does not
    // take back would change the second text.
    auto again = LoadWidget(saved.substr(saved.find('{')));
    EXPECT_EQ(SaveText(*again), saved);

    // Clone is enough here, as the widget has no children.
    std::unique_ptr<ui::UIWidget> clone(widget->Clone());
    auto cloned = valuesOf(*clone);
    // The one key a clone drops is checked by itself, then removed from the source's values so
    // that the maps can be compared as a whole.
    EXPECT_EQ(cloned.count("CanEditMultiline"), 0u) << "a clone is not multi-line";
    values.erase("CanEditMultiline");
    // Names differ by design, since the clone has a generated one, so both sides lose the key.
    values.erase("Name");
    cloned.erase("Name");
    // Covers each remaining key, including those the test never set, such as Pos and Color.
    EXPECT_EQ(cloned, values);
}

}  // namespace
