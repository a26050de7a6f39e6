// The gauge interface's records keep the simulator's field order, the panel-service table maps
// slot n to entry n / 4, and a variable value carries an int32 in its first four bytes and a
// text's whole pointer.
#include "platform/fsapi/fsapi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fsapi = platform::fsapi;

namespace {

// Compares offsets with each other, not with fixed numbers, because native pointers move the
// fields that follow them.
TEST(FsapiLayout, RecordsKeepTheSimulatorsFieldOrder) {
  // Each list is in the order the simulator reads the record.
  const std::size_t gauge[] = {
      offsetof(fsapi::GaugeHeader, version), offsetof(fsapi::GaugeHeader, name),
      offsetof(fsapi::GaugeHeader, elements), offsetof(fsapi::GaugeHeader, query),
      offsetof(fsapi::GaugeHeader, kill), offsetof(fsapi::GaugeHeader, reserved),
      offsetof(fsapi::GaugeHeader, width), offsetof(fsapi::GaugeHeader, mouse),
      offsetof(fsapi::GaugeHeader, callback)};
  // The tooltip pointer, which lies between function and data, is not in this list; moving it
  // would go unnoticed here.
  const std::size_t mouse[] = {
      offsetof(fsapi::MouseRect, type), offsetof(fsapi::MouseRect, x), offsetof(fsapi::MouseRect, width),
      offsetof(fsapi::MouseRect, cursor), offsetof(fsapi::MouseRect, help_id),
      offsetof(fsapi::MouseRect, flags), offsetof(fsapi::MouseRect, event_id),
      offsetof(fsapi::MouseRect, function), offsetof(fsapi::MouseRect, data)};
  const std::size_t variable[] = {
      offsetof(fsapi::VariableRecord, id), offsetof(fsapi::VariableRecord, pointer),
      offsetof(fsapi::VariableRecord, type), offsetof(fsapi::VariableRecord, value),
      offsetof(fsapi::VariableRecord, previous)};
  // The resources field is left out because it is our own addition and has no place in the
  // simulator's order.
  const std::size_t linkage[] = {
      offsetof(fsapi::Linkage, module_id), offsetof(fsapi::Linkage, init), offsetof(fsapi::Linkage, deinit),
      offsetof(fsapi::Linkage, flags), offsetof(fsapi::Linkage, priority), offsetof(fsapi::Linkage, version),
      offsetof(fsapi::Linkage, gauges)};
  // Strictly ascending: two equal offsets fail as well. The walk starts at the second item, so a
  // list needs at least one.
  auto ascending = [](const std::size_t* first, const std::size_t* last) {
    for (const std::size_t* p = first + 1; p != last; ++p) {
      if (*p <= p[-1]) return false;
    }
    return true;
  };
  EXPECT_TRUE(ascending(std::begin(gauge), std::end(gauge)));
  EXPECT_TRUE(ascending(std::begin(mouse), std::end(mouse)));
  EXPECT_TRUE(ascending(std::begin(variable), std::end(variable)));
  EXPECT_TRUE(ascending(std::begin(linkage), std::end(linkage)));
  // The list above names only the first and last of the seven routines; a distance of six pointers
  // leaves room for exactly the five between them.
  EXPECT_EQ(offsetof(fsapi::GaugeHeader, query) + 6 * sizeof(void*), offsetof(fsapi::GaugeHeader, kill));
  EXPECT_EQ(sizeof(fsapi::VariableValue), 8u);
}

// Empty functions that are never called; the table test needs only their distinct addresses.
void key_event(std::int32_t, std::int32_t) {}
void look_up(fsapi::VariableRecord*) {}

TEST(FsapiLayout, PanelServiceSlotIsEntryAtAQuarterOfIt) {
  fsapi::PanelServiceTable table;
  table.set(fsapi::slot::send_key_event, &key_event);
  table.set(fsapi::slot::look_up_variable, &look_up);
  // Slot 0x90 is 144, so entry 36; slot 0xA0 is 160, so entry 40.
  EXPECT_EQ(table.entry[0x90 / 4], reinterpret_cast<void*>(&key_event));
  EXPECT_EQ(table.entry[0xA0 / 4], reinterpret_cast<void*>(&look_up));
  EXPECT_EQ(table.get<fsapi::SendKeyEvent>(fsapi::slot::send_key_event), &key_event);
  // Slot 0x94, entry 37, lies right after a filled one and was never set, so it must still be
  // null.
  EXPECT_EQ(table.entry[0x94 / 4], nullptr);
  // The table has 0x120 / 4 = 72 entries, and the highest slot used, 0x114, is entry 69.
  EXPECT_GT(sizeof(table.entry) / sizeof(void*), static_cast<std::size_t>(fsapi::slot::execute_calculator / 4));
}

TEST(FsapiLayout, VariableValueCarriesAnIntegerFirstAndATextWhole) {
  fsapi::VariableRecord record;
  // All bits are set first, so the integer has to replace old contents and not merely land in
  // zeroes.
  record.value.bits = ~0ull;
  record.value.integer = 0x1234;
  std::int32_t first;
  std::memcpy(&first, &record.value, sizeof first);
  EXPECT_EQ(first, 0x1234);

  static const char ident[] = "EGLL";
  record.value.text = ident;
  const char* back;
  std::memcpy(&back, &record.value, sizeof back);
  // Compares the pointers themselves, so a pointer cut to 32 bits would fail.
  EXPECT_EQ(back, ident);
  EXPECT_STREQ(record.value.text, "EGLL");
}

}  // namespace
