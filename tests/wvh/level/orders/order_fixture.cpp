/*
 * Prepares the data and the level for the order tests and turns results into plain strings they
 * can compare. The two tables are written into the temporary folder and loaded into the shared
 * data instances, so the working folder has to change first and the files must exist before the
 * loads. Orders are then drawn through the real controller, which works on the fixture's level and
 * its stage record.
 */
#include "tests/wvh/level/orders/order_fixture.h"

#include <unistd.h>

#include "engine/core/log/logger.h"

namespace ordertest {
namespace {

// Plain items; two that hand the player something with the order; coffee drinks formed from
// ingredients, one recipe listed twice (latte and latte_twin), one formed from another
// combination (sweet_latte).
const char* const kItems =
    "Items = {\n"
    "  { Name = 'tea' }, { Name = 'cake' }, { Name = 'pie' }, { Name = 'soup' },\n"
    "  { Name = 'coupon' }, { Name = 'voucher' },\n"
    "  { Name = 'gift_a', ProvideOnOrder = 'coupon' },\n"
    "  { Name = 'gift_b', ProvideOnOrder = 'voucher' },\n"
    "  { Name = 'coffee' }, { Name = 'milk' }, { Name = 'cream' }, { Name = 'cocoa' }, { Name = 'sugar' },\n"
    "  { Name = 'latte', AutoForm = 'coffee, milk' },\n"
    "  { Name = 'latte_twin', AutoForm = 'coffee, milk' },\n"
    "  { Name = 'coffee_cream', AutoForm = 'coffee, cream' },\n"
    "  { Name = 'sweet_latte', AutoForm = 'latte, sugar' },\n"
    "  { Name = 'sweet_coffee_cream', AutoForm = 'coffee_cream, sugar' },\n"
    "}\n";

// The 'broken' row names 'ghost', which the Items table does not have.
const char* const kServicePropOrders =
    "ServicePropOrders = {\n"
    "  { Name = 'counter', Items = 'tea, cake, pie[4]' },\n"
    "  { Name = 'later', Items = 'pie[4]' },\n"
    "  { Name = 'gifts', Items = 'gift_a, gift_b, tea' },\n"
    "  { Name = 'gifts_only', Items = 'gift_a, gift_b' },\n"
    "  { Name = 'bar', Items = 'latte' },\n"
    "  { Name = 'broken', Items = 'ghost, tea' },\n"
    "  { Name = 'single', Items = 'soup' },\n"
    "}\n";

}  // namespace

// Cuts each message down to its own text: "source> bad item  [MSG_X]" becomes "bad item". An entry
// lacking either mark keeps that end as it is.
std::vector<std::string> DataErrors(const testsupport::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        if (entry.level != util::MSG_BADDATA) continue;
        std::string text = entry.text;
        const size_t start = text.find("> ");
        if (start != std::string::npos) text.erase(0, start + 2);
        const size_t end = text.rfind("  [MSG_");
        if (end != std::string::npos) text.erase(end);
        lines.push_back(text);
    }
    return lines;
}

void OrderTest::SetUp() {
    // The old folder is saved before the change, since TearDown returns to it.
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHItemData::kFileName, kItems);
    dir.Write(wvh::WVHServicePropOrderData::kFileName, kServicePropOrders);
    wvh::WVHItemData::Instance().Load();
    wvh::WVHServicePropOrderData::Instance().Load();
    SetStage(3);
    level.UseStage(&stage);
}

void OrderTest::TearDown() { ASSERT_EQ(chdir(m_previous), 0); }

// A null entry in the provided list shows up as "(null)", so a test can compare it instead of
// crashing on it.
Order OrderTest::Draw(const std::string& serviceProp, int32_t members) {
    Order order;
    std::vector<const wvh::WVHItemInfo*> provided;
    controller.GetOrder(names::HashedName("guest"), names::HashedName(serviceProp), members, order.items, provided);
    for (const wvh::WVHItemInfo* item : provided) order.provided.push_back(item ? item->name.name : "(null)");
    return order;
}

// Changes the record in place. The level holds a pointer to it, so a test may call this again
// without another UseStage.
void OrderTest::SetStage(int32_t index, const std::string& frequencies) {
    stage.index = index;
    stage.orderFrequencyModifier.Parse(frequencies);
}

}  // namespace ordertest
