// An enumeration is named the same way everywhere: a template field, a saved record and the
// enumeration helpers all read its one description.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "core/save/JsonCodec.h"
#include "core/utils/EnumUtils.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"

namespace tessera::core {
namespace {

enum class Season { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };
// This single list feeds the template reader, the record reader and the helpers compared below.
TESSERA_DESCRIBE_ENUM(Season, Spring, Summer, Autumn, Winter)

// Set from a template (or configuration asset) and kept in a saved record alike.
struct Calendar {
    // Winter is not the zero value, and a reader that left the field untouched would be caught by
    // the other three names.
    Season Start = Season::Winter;

    static void DeclareFields(engine::FieldList<Calendar>& fields) { fields.Add("Start", &Calendar::Start); }
};

Season ReadAsTemplateField(const std::string& name) {
    Calendar calendar;
    engine::BindContext context;
    // The source opens the error text, which the second test compares in full.
    context.Source = "Tests/Calendar";
    engine::FieldList<Calendar>::Of().ReadObject(calendar, nlohmann::json{{"Start", name}}, context);
    return calendar.Start;
}

Season ReadAsSavedRecord(const std::string& name) {
    Calendar calendar;
    // The name is pasted into raw JSON text, so it must not contain quotes or backslashes:
    // "Summer" gives {"Start":"Summer"}.
    FromJson(ParseJson(R"({"Start":")" + name + R"("})"), calendar);
    return calendar.Start;
}

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a scope that
// encloses its primary template.
template <>
struct JsonRecord<Calendar> {
    static constexpr auto Fields() { return std::make_tuple(JsonField("Start", &Calendar::Start)); }
};

namespace {

TEST(EnumNamesAgreeTest, EveryNameReadsAsTheSameValueInTemplatesAndSaves) {
    const auto values = EnumUtils::GetValues<Season>();
    const auto names = EnumUtils::GetNamesValues<Season>();
    // The loop pairs names and values by position, so a wrong list has to stop the test here.
    ASSERT_EQ(names, (std::vector<std::string>{"Spring", "Summer", "Autumn", "Winter"}));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(ReadAsTemplateField(names[i]), values[i]) << names[i];
        EXPECT_EQ(ReadAsSavedRecord(names[i]), values[i]) << names[i];
        Calendar calendar;
        calendar.Start = values[i];
        // Writing is checked as well, so a saved name is one that both readers accept.
        EXPECT_EQ(ToJsonText(calendar), R"({"Start":")" + names[i] + R"("})");
    }
}

TEST(EnumNamesAgreeTest, ANameOutsideTheDescriptionIsRefusedByBoth) {
    try {
        ReadAsTemplateField("Monsoon");
        ADD_FAILURE() << "the template field took an unknown name";
    } catch (const engine::InvalidConversionError& error) {
        EXPECT_STREQ(error.what(), ("Tests/Calendar: Start: " +
                                    engine::EnumDescription<Season>::UnknownNameMessage("Monsoon"))
                                       .c_str());
    }
    try {
        ReadAsSavedRecord("Monsoon");
        ADD_FAILURE() << "the saved record took an unknown name";
    } catch (const JsonReadError& error) {
        // The record reader words its refusal differently: it gives the field and the quoted name,
        // but no source in front.
        EXPECT_STREQ(error.what(), "Start: \"Monsoon\" is not a member name");
    }
}

}  // namespace
}  // namespace tessera::core
