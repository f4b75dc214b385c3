/*
 * Copies scene templates from resource files into a live scene and compares the bound components,
 * placement, hook order and error texts with known values. The component types declared first
 * carry defaults that differ from what the templates are expected to hold, so a field that was
 * skipped shows up as a mismatch. The fixture sets the resource root and registers the component
 * types, which has to happen before a template is instantiated. Copying starts at
 * SceneTemplate::Instantiate with a path and an optional parent, and the results are then looked
 * up through the returned object, the scene or the resource cache.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/scene/TextAsset.h"

namespace tessera::engine::test {

enum class BoardMode { Grid, Scatter };
// Ties the enumerators to their names so that templates can spell them as text. The BadEnum case
// expects the error for an unlisted name to quote that name and to mention Scatter.
TESSERA_DESCRIBE_ENUM(BoardMode, Grid, Scatter)

// An embedded record with its own fields.
struct BoardSettings {
    int Columns = 0;
    float Spacing = 0.0f;
    Vector2 Corner{0.0f};

    // The text given to Add is the key used in the data, and the member pointer says where the
    // value goes. Renaming a member leaves the key as it is, so the two can drift apart without a
    // compile error.
    static void DeclareFields(FieldList<BoardSettings>& fields) {
        fields.Add("Columns", &BoardSettings::Columns)
            .Add("Spacing", &BoardSettings::Spacing)
            .Add("Corner", &BoardSettings::Corner);
    }
};

// A configuration asset.
struct BoardConfig {
    std::string Bucket;
    int Retries = 0;
    std::vector<float> Thresholds;
    // Starts as Scatter because the asset is expected to say Grid; with equal values an unread
    // field would go unnoticed.
    BoardMode Mode = BoardMode::Scatter;

    static void DeclareFields(FieldList<BoardConfig>& fields) {
        fields.Add("Bucket", &BoardConfig::Bucket)
            .Add("Retries", &BoardConfig::Retries)
            .Add("Thresholds", &BoardConfig::Thresholds)
            .Add("Mode", &BoardConfig::Mode);
    }
};

class TestSlot : public Component {
public:
    int Index() const { return _index; }
    bool CreatedRan = false;

    // Being a member of TestSlot, this function may take the address of the private _index, so the
    // template can set a value that other code can merely read through Index().
    static void DeclareFields(FieldList<TestSlot>& fields) { fields.Add("_index", &TestSlot::_index); }

protected:
    void Created() override { CreatedRan = true; }

private:
    // -1 marks a slot whose index was not bound; the templates are expected to give 1, 2 and 7.
    int _index = -1;
};

class TestBoard : public Component {
public:
    float _speed = 1.0f;
    std::string _title;
    Color _tint{1.0f};
    Vector3 _offset{0.0f};
    BoardMode _mode = BoardMode::Grid;
    std::vector<int> _counts;
    BoardSettings _settings;
    // Raw pointers into the object tree: after a copy they must refer to objects and components of
    // that same copy, not to the template or to another copy.
    SceneObject* _panel = nullptr;
    TestSlot* _slot = nullptr;
    std::vector<TestSlot*> _slots;
    // Refers to a whole other template by path; the board can instantiate it later through this
    // handle.
    TemplateHandle _piece;
    ResourceHandle<TextAsset> _notes;
    ResourceHandle<BoardConfig> _config;
    // Has to be still empty after the copy, the counterpart of _notes, which has to be filled.
    ResourceHandle<TextAsset> _missingNotes;

    // What the created hook saw: fields bound, children's created hooks not yet run.
    bool SawPanelInCreated = false;
    // Starts true so that the expected false can come solely from Created having run and looked at
    // the slot.
    bool SlotCreatedBeforeBoard = true;

    static void DeclareFields(FieldList<TestBoard>& fields) {
        fields.Add("_speed", &TestBoard::_speed)
            .Add("_title", &TestBoard::_title)
            .Add("_tint", &TestBoard::_tint)
            .Add("_offset", &TestBoard::_offset)
            .Add("_mode", &TestBoard::_mode)
            .Add("_counts", &TestBoard::_counts)
            .Add("_settings", &TestBoard::_settings)
            .Add("_panel", &TestBoard::_panel)
            .Add("_slot", &TestBoard::_slot)
            .Add("_slots", &TestBoard::_slots)
            .Add("_piece", &TestBoard::_piece)
            .Add("_notes", &TestBoard::_notes)
            .Add("_config", &TestBoard::_config)
            .Add("_missingNotes", &TestBoard::_missingNotes);
    }

protected:
    // Records what is visible at this moment, because the tree is complete by the time Instantiate
    // returns and the order could no longer be told. With _slot bound but its own hook still to
    // come, the first flag becomes true and the second false.
    void Created() override {
        SawPanelInCreated = _panel != nullptr;
        SlotCreatedBeforeBoard = _slot != nullptr && _slot->CreatedRan;
    }
};

// Global because the template creates the recorders itself, so there is no call in which a test
// could hand them a list. Entries stay from one test to the next, so a test has to clear it before
// reading it.
inline std::vector<std::string> g_journal;

// Writes the object's name with the hook's name, so one list shows both the order over the tree
// and the order of the hooks.
class TestRecorder : public Component {
protected:
    void Created() override { g_journal.push_back(Object().Name + ".Created"); }
    void Activated() override { g_journal.push_back(Object().Name + ".Activated"); }
};

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Compares by the length of the difference, not axis by axis. Being off by 0.00006 on three axes
// gives about 0.000104 and fails, although one such axis alone would pass.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

class SceneTemplateTest : public ::testing::Test {
protected:
    SceneTemplateTest() {
        // Template paths such as Tests/Scene/Board are looked up below this root, which comes from
        // the source tree, so the working directory of the test run is not what decides where they
        // are found.
        Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        // A template names its components by type, and a name that was not registered ends in
        // KeyNotFoundError, as the UnknownType case shows with NoSuchView.
        types.Register<TestBoard>();
        types.Register<TestSlot>();
        types.Register<TestRecorder>();
    }

    // The message of the error `instantiate` throws, checked to be of kind E.
    template <class E>
    static std::string ErrorOf(const std::string& path) {
        // Handlers are tried in order, so E has to come before std::exception; the other way round
        // the general handler would take errors of kind E as well when E derives from it.
        try {
            // With no parent the copy would become a root, which lets a caller look for leftovers
            // by counting the scene's roots.
            SceneTemplate::Instantiate(path, nullptr);
        } catch (const E& error) {
            return error.what();
        } catch (const std::exception& error) {
            return std::string("wrong kind of error: ") + error.what();
        }
        // Reached when the copy succeeds; this text holds none of the expected fragments, so the
        // caller's checks fail.
        return "no error";
    }

    // Members are destroyed in reverse order: the scene with its components goes first, then the
    // cache, then the type registry.
    ComponentTypeRegistry types;
    ResourceCache cache;
    Scene scene;
};

TEST_F(SceneTemplateTest, CopyBindsEveryKindOfField) {
    SceneObject& board = SceneTemplate::Instantiate("Tests/Scene/Board", nullptr);
    auto* view = board.GetComponent<TestBoard>();
    // An ASSERT ends the test here, so the lines below do not go through a null pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->_speed, 2.5f);
    EXPECT_EQ(view->_title, "Spring meadow");
    // The channels are whole steps of 1/255: 128/255 is about 0.50196 and 64/255 about 0.25098.
    // The tolerance of 0.0001 is tight enough to tell them from 0.5 and 0.25.
    EXPECT_THAT(view->_tint, Near(Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f)));
    EXPECT_THAT(view->_offset, Near(Vector3(0, 0.5f, -1)));
    EXPECT_EQ(view->_mode, BoardMode::Scatter);
    EXPECT_THAT(view->_counts, ElementsAre(4, 6, 8));
    // The embedded record is filled through its own field list, one level below the board's.
    EXPECT_EQ(view->_settings.Columns, 5);
    EXPECT_FLOAT_EQ(view->_settings.Spacing, 0.25f);
    EXPECT_EQ(view->_settings.Corner, Vector2(1, 1));
    ASSERT_NE(view->_notes.Get(), nullptr);
    // The final line break belongs to the expected text, so loading must not trim it.
    EXPECT_EQ(view->_notes->Text, "Pieces snap within 0.9 cells.\n");
    EXPECT_FALSE(view->_missingNotes);
}

TEST_F(SceneTemplateTest, ReferencesInsideTheTemplatePointIntoTheCopy) {
    SceneObject& first = SceneTemplate::Instantiate("Tests/Scene/Board", nullptr);
    // Two copies are made so that a pointer into the first copy can be told from one into the
    // second.
    SceneObject& second = SceneTemplate::Instantiate("Tests/Scene/Board", nullptr);
    auto* view = second.GetComponent<TestBoard>();
    ASSERT_NE(view, nullptr);
    // Find gives null for a path that leads nowhere, so the result is tested before Object() is
    // called on it.
    SceneObject* panel =
        second.GetTransform().Find("Panel") ? &second.GetTransform().Find("Panel")->Object() : nullptr;
    EXPECT_EQ(view->_panel, panel);
    ASSERT_NE(view->_slot, nullptr);
    // The path goes down one child per part: first Panel, then Slot inside it.
    EXPECT_EQ(&view->_slot->Object(), &second.GetTransform().Find("Panel/Slot")->Object());
    EXPECT_EQ(view->_slot->Index(), 1);
    ASSERT_EQ(view->_slots.size(), 2u);
    // The numbers tell the slots apart, so finding 2 at position 1 also checks that the list kept
    // its order.
    EXPECT_EQ(view->_slots[1]->Index(), 2);
    auto* firstView = first.GetComponent<TestBoard>();
    ASSERT_NE(firstView, nullptr);
    EXPECT_NE(view->_panel, firstView->_panel);
    // Fields were bound before the created hook, which runs parents first.
    EXPECT_TRUE(view->SawPanelInCreated);
    // Read together with the next line: the slot's hook had not run when the board looked, but it
    // has run by now.
    EXPECT_FALSE(view->SlotCreatedBeforeBoard);
    EXPECT_TRUE(view->_slot->CreatedRan);
}

TEST_F(SceneTemplateTest, CopyKeepsLocalPlacementLayersAndActiveStateOfTheTemplate) {
    SceneObject& holder = scene.CreateObject("holder");
    // A parent far from the origin separates the two ways of placing a copy. Keeping the local
    // position gives x = 1 locally and 100 + 1 = 101 in the world; keeping the world position
    // would give 1 - 100 = -99 locally.
    holder.GetTransform().SetLocalPosition({100, 0, 0});
    SceneObject& board = SceneTemplate::Instantiate("Tests/Scene/Board", &holder.GetTransform());
    EXPECT_EQ(board.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_THAT(board.GetTransform().LocalPosition(), Near(Vector3(1, 2, 3)));
    EXPECT_THAT(board.GetTransform().LocalScale(), Near(Vector3(2, 2, 2)));
    EXPECT_THAT(board.GetTransform().Position(), Near(Vector3(101, 2, 3)));
    EXPECT_THAT(board.GetTransform().LocalEulerAngles(), Near(Vector3(0, 0, 90)));
    SceneObject& panel = board.GetTransform().Find("Panel")->Object();
    // The panel must stay switched off by its own flag, while the board above it is on.
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(panel.Layer(), Layers::UI);
    EXPECT_TRUE(board.ActiveSelf());
    EXPECT_EQ(board.Name, "Board");
}

TEST_F(SceneTemplateTest, ReferenceToAnotherTemplateCanBeCopied) {
    SceneObject& board = SceneTemplate::Instantiate("Tests/Scene/Board", nullptr);
    auto* view = board.GetComponent<TestBoard>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->_piece);
    EXPECT_EQ(view->_piece.Path(), "Tests/Scene/Piece");
    // The arrow reaches the shared template behind the handle, and the call makes a fresh object
    // under the board.
    SceneObject& piece = view->_piece->Instantiate(&board.GetTransform());
    auto* slot = piece.GetComponent<TestSlot>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Index(), 7);
    EXPECT_THAT(piece.GetTransform().LocalPosition(), Near(Vector3(0, 0, -0.1f)));
    // The rotation is judged by what it does to a point, because a quaternion and its negation are
    // the same rotation but differ as numbers. Here (a, b, c) goes to (a, c, -b), a turn of -90
    // degrees about x.
    EXPECT_THAT(piece.GetTransform().LocalRotation() * Vector3(1, 2, 3), Near(Vector3(1, 3, -2)));
}

TEST_F(SceneTemplateTest, ConfigurationAssetIsReadThroughItsFieldList) {
    SceneObject& board = SceneTemplate::Instantiate("Tests/Scene/Board", nullptr);
    auto* view = board.GetComponent<TestBoard>();
    ASSERT_NE(view, nullptr);
    const auto& config = view->_config;
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Bucket, "pictures");
    EXPECT_EQ(config->Retries, 3);
    EXPECT_THAT(config->Thresholds, ElementsAre(1.5f, 2.5f));
    // BoardConfig starts with Scatter, so Grid has to come from the asset.
    EXPECT_EQ(config->Mode, BoardMode::Grid);
    // The same asset is shared by whoever loads it.
    EXPECT_EQ(cache.Load<BoardConfig>("Tests/Scene/BoardConfig").Get(), config.Get());
}

TEST_F(SceneTemplateTest, TemplateIsParsedOnceAndShared) {
    auto first = SceneTemplate::Load("Tests/Scene/Piece");
    auto second = SceneTemplate::Load("Tests/Scene/Piece");
    EXPECT_EQ(first.Get(), second.Get());
    // Both handles must still be alive here, as they are the two users; the cache's own hold on
    // the template is not counted.
    EXPECT_EQ(cache.UserCount<SceneTemplate>("Tests/Scene/Piece"), 2u);
}

TEST_F(SceneTemplateTest, CreatedHooksRunOverTheWholeTreeBeforeActivatedHooks) {
    // Drops what earlier tests in the same process may have left in the global list.
    g_journal.clear();
    SceneTemplate::Instantiate("Tests/Scene/Ordering", nullptr);
    // The walk is depth first: A1 comes before its parent's sibling B. B has a created entry but
    // no activated one, so the first pass covers objects that the second leaves out.
    EXPECT_THAT(g_journal, ElementsAre("Root.Created", "A.Created", "A1.Created", "B.Created",
                                       "Root.Activated", "A.Activated", "A1.Activated"));
}

TEST_F(SceneTemplateTest, TemplateMayNameItself) {
    SceneObject& chain = SceneTemplate::Instantiate("Tests/Scene/SelfReference", nullptr);
    auto* view = chain.GetComponent<TestBoard>();
    ASSERT_NE(view, nullptr);
    // The handle must lead back to the one cached template. Resolving the name by loading a fresh
    // copy would run into the same name again without end.
    EXPECT_EQ(view->_piece.Get(), SceneTemplate::Load("Tests/Scene/SelfReference").Get());
}

struct ErrorCase {
    const char* Path;
    // Selects the branch in the test body by its text, which has to match one of the strings
    // compared there.
    const char* Kind;
    std::vector<std::string> Fragments;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SceneTemplateErrorTest : public SceneTemplateTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneTemplateErrorTest, BrokenTemplateFailsNamingWhatAndWhereAndLeavesNothing) {
    const auto& c = GetParam();
    std::string message;
    const std::string kind = c.Kind;
    // ErrorOf needs the exception type at compile time while the case carries text, hence the
    // chain. A kind with no branch of its own ends in the last one, so a new kind needs a new
    // branch.
    if (kind == "missing argument") {
        message = ErrorOf<MissingArgumentError>(c.Path);
    } else if (kind == "key not found") {
        message = ErrorOf<KeyNotFoundError>(c.Path);
    } else if (kind == "missing object") {
        message = ErrorOf<MissingObjectError>(c.Path);
    } else {
        message = ErrorOf<InvalidConversionError>(c.Path);
    }
    for (const auto& fragment : c.Fragments) {
        // Fragments may appear anywhere in the message and in any order.
        EXPECT_THAT(message, HasSubstr(fragment));
    }
    // A copy that failed halfway must not leave a partly built root in the scene.
    EXPECT_EQ(scene.RootCount(), 0);
}

// The fragments follow the way from outside in: for UnknownField the template's path, the object
// Broken/Slot, the component TestSlot, then the quoted key. MissingBlueprint lists two paths, the
// template that holds the reference and the one it could not find.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneTemplateErrorTest,
    ::testing::Values(
        ErrorCase{"Tests/Scene/NoSuchTemplate", "missing argument", {"Tests/Scene/NoSuchTemplate"}},
        ErrorCase{"Tests/Scene/UnknownField",
                  "key not found",
                  {"Tests/Scene/UnknownField", "Broken/Slot", "TestSlot", "\"_indx\""}},
        ErrorCase{"Tests/Scene/UnknownType", "key not found", {"Tests/Scene/UnknownType", "\"NoSuchView\""}},
        ErrorCase{"Tests/Scene/UnknownKey", "key not found", {"Tests/Scene/UnknownKey", "\"visible\""}},
        ErrorCase{"Tests/Scene/BadReference",
                  "missing object",
                  {"Tests/Scene/BadReference", "_panel", "Panel/Nowhere"}},
        ErrorCase{"Tests/Scene/WrongKind",
                  "invalid conversion",
                  {"Tests/Scene/WrongKind", "_settings.Columns", "\"five\""}},
        ErrorCase{"Tests/Scene/BadEnum",
                  "invalid conversion",
                  {"Tests/Scene/BadEnum", "_mode", "\"Spiral\"", "Scatter"}},
        ErrorCase{"Tests/Scene/MissingBlueprint",
                  "missing argument",
                  {"Tests/Scene/MissingBlueprint", "_piece", "Tests/Scene/NoSuchPiece"}},
        ErrorCase{"Tests/Scene/MissingComponent",
                  "missing object",
                  {"Tests/Scene/MissingComponent", "_slot", "TestSlot"}}));

TEST_F(SceneTemplateTest, BrokenTemplateIsNotCachedAndFailsAgain) {
    EXPECT_THROW(SceneTemplate::Load("Tests/Scene/UnknownField"), KeyNotFoundError);
    // The second attempt has to fail like the first; a half-read template kept in the cache could
    // be handed out as if it were good.
    EXPECT_THROW(SceneTemplate::Load("Tests/Scene/UnknownField"), KeyNotFoundError);
    EXPECT_FALSE(cache.IsLoaded<SceneTemplate>("Tests/Scene/UnknownField"));
}

TEST_F(SceneTemplateTest, ConfigurationWithUnknownKeyFailsNamingIt) {
    auto parse = [] {
        BoardConfig config;
        BindContext context;
        // No asset is loaded here, so the name that the message gives as its origin is set by
        // hand.
        context.Source = "Tests/Scene/Inline";
        // Bucket is a declared key and Retry is not, since the list says Retries; the error has to
        // name the key that does not fit.
        FieldList<BoardConfig>::Of().ReadObject(
            config, nlohmann::json::parse(R"({"Bucket": "x", "Retry": 2})"), context);
    };
    try {
        parse();
        // Reached if parsing accepts the unknown key. An exception of another type leaves the test
        // body and is reported by the framework as a failure.
        FAIL() << "no error";
    } catch (const KeyNotFoundError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Tests/Scene/Inline"));
        EXPECT_THAT(error.what(), HasSubstr("\"Retry\""));
    }
}

}  // namespace
}  // namespace tessera::engine::test
