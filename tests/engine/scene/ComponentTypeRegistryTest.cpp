/*
 * Checks how component classes are looked up by name. A class is registered under its full name
 * with namespaces, and its short name works too as long as no other registered class shares it.
 * When a lookup fails, Find gives null, while Get throws a KeyNotFoundError whose text tells an
 * unknown name from an ambiguous one. Registries also nest: the newest one alive is the current
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"

namespace tessera::engine::test {

namespace board {
class Marker : public Component {
public:
    // Being a member, it can name the private _size. The string is the key that saved data uses,
    // and FirstUnknownField checks against it.
    static void DeclareFields(FieldList<Marker>& fields) { fields.Add("_size", &Marker::_size); }

private:
    int _size = 0;
};
}  // namespace board

namespace menu {
// Shares its short name with board::Marker.
class Marker : public Component {};
}  // namespace menu

class Flag : public Component {};

namespace {

using ::testing::HasSubstr;

// The message of the KeyNotFoundError that Get throws for `name`.
std::string LookupError(const ComponentTypeRegistry& types, std::string_view name) {
    try {
        types.Get(name);
    } catch (const KeyNotFoundError& error) {
        return error.what();
    }
    // Reached when Get finds the class, so that a HasSubstr check fails with readable text.
    return "no error";
}

TEST(ComponentTypeRegistryTest, ClassIsFoundByFullNameAndByAnUnsharedShortName) {
    ComponentTypeRegistry types;
    types.Register<board::Marker>();
    types.Register<Flag>();
    const auto& marker = types.Get("tessera::engine::test::board::Marker");
    EXPECT_EQ(marker.ShortName, "Marker");
    // Comparing addresses shows that both names lead to the same entry and not to a copy.
    EXPECT_EQ(&types.Get("Marker"), &marker);
    EXPECT_EQ(types.Get("Flag").Name, "tessera::engine::test::Flag");
    EXPECT_EQ(marker.FirstUnknownField(nlohmann::json{{"_size", 2}}), std::nullopt);
    EXPECT_EQ(marker.FirstUnknownField(nlohmann::json{{"_colour", 2}}), "_colour");
}

TEST(ComponentTypeRegistryTest, SharedShortNameIsAmbiguousAndNamesTheCandidates) {
    ComponentTypeRegistry types;
    types.Register<board::Marker>();
    types.Register<menu::Marker>();
    EXPECT_EQ(types.Find("Marker"), nullptr);
    const std::string message = LookupError(types, "Marker");
    EXPECT_THAT(message, HasSubstr("ambiguous"));
    EXPECT_THAT(message, HasSubstr("tessera::engine::test::board::Marker"));
    EXPECT_THAT(message, HasSubstr("tessera::engine::test::menu::Marker"));
    // The full name still works when the short one is ambiguous.
    EXPECT_EQ(types.Get("tessera::engine::test::menu::Marker").Name, "tessera::engine::test::menu::Marker");
}

TEST(ComponentTypeRegistryTest, UnregisteredClassIsUnknown) {
    ComponentTypeRegistry types;
    types.Register<Flag>();
    EXPECT_EQ(types.Find("Marker"), nullptr);
    EXPECT_THAT(LookupError(types, "Marker"), HasSubstr("Unknown component type \"Marker\""));
}

TEST(ComponentTypeRegistryTest, RegisteringAClassTwiceFails) {
    ComponentTypeRegistry types;
    types.Register<Flag>();
    EXPECT_THROW(types.Register<Flag>(), DuplicateKeyError);
    // The refused second registration leaves the first one usable.
    EXPECT_EQ(types.Get("Flag").Name, "tessera::engine::test::Flag");
}

TEST(ComponentTypeRegistryTest, NewestRegistryIsCurrentUntilItGoes) {
    ComponentTypeRegistry outer;
    EXPECT_EQ(&ComponentTypeRegistry::Current(), &outer);
    {
        ComponentTypeRegistry inner;
        EXPECT_EQ(&ComponentTypeRegistry::Current(), &inner);
    }
    // The inner registry's destruction makes the one before it current again.
    EXPECT_EQ(&ComponentTypeRegistry::Current(), &outer);
}

}  // namespace
}  // namespace tessera::engine::test
