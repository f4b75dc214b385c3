/*
 * Tests the cache that shares loaded resources through counted handles. A load runs the loader
 * registered for its type only if that type and path are not cached yet, and the handle it returns
 * counts as a user. Dropping the last handle leaves the resource cached until a sweep, started by
 * UnloadUnused or a low-memory notice. Two counters make this visible: loads rises with each run
 * of the fixture's loader, and Picture::Alive follows construction and destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TextAsset.h"

namespace tessera::engine {
namespace {

using ::testing::HasSubstr;

// A resource that counts how many of its kind are alive.
struct Picture {
    // Shared by all tests in the process, so it is set back to 0 before a test relies on it.
    static inline int Alive = 0;
    std::string Name;
    explicit Picture(std::string name) : Name(std::move(name)) { ++Alive; }
    ~Picture() { --Alive; }
};

class ResourceCacheTest : public ::testing::Test {
protected:
    ResourceCacheTest() {
        Resources::SetRoots({std::filesystem::path(TESSERA_SOURCE_DIR) / "resources"});
        Picture::Alive = 0;
        cache.RegisterLoader<Picture>([this](std::string_view path) -> std::unique_ptr<Picture> {
            // Counted before the path is looked at, so failed loads count as well.
            ++loads;
            if (path.starts_with("Missing/")) {
                // Null is how a loader says there is nothing at the path: TryLoad turns it into an
                // empty handle, Load into an AssetNotFoundError.
                return nullptr;
            }
            return std::make_unique<Picture>(std::string(path));
        });
    }

    ResourceCache cache;
    int loads = 0;
};

// Holds a picture for as long as it lives, and lets go of it when memory runs low.
class PictureUser : public Component {
public:
    ResourceHandle<Picture> Held;
    bool ReleaseOnLowMemory = false;

protected:
    void LowMemory() override {
        if (ReleaseOnLowMemory) {
            Held.Reset();
        }
    }
};

TEST_F(ResourceCacheTest, SharedResourceSurvivesOneUserAndIsUnloadedAfterBothOnLowMemory) {
    MainLoop loop;
    Scene scene;
    // Ties the loop's low-memory notice to the hooks of the scene's components and to the sweep of
    // the cache.
    scene.Attach(loop, &cache);
    auto& first = scene.CreateObject("first").AddComponent<PictureUser>();
    auto& second = scene.CreateObject("second").AddComponent<PictureUser>();
    first.Held = cache.Load<Picture>("Pictures/Meadow");
    second.Held = cache.Load<Picture>("Pictures/Meadow");
    EXPECT_EQ(first.Held.Get(), second.Held.Get());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(cache.UserCount<Picture>("Pictures/Meadow"), 2u);

    first.Held.Reset();
    // One user is left, so this sweep must not free the picture.
    loop.Notices().RaiseLowMemory();
    EXPECT_EQ(Picture::Alive, 1);
    ASSERT_TRUE(second.Held);
    EXPECT_EQ(second.Held->Name, "Pictures/Meadow");

    // The second user lets go in its own low-memory hook; the cache unloads after the components.
    second.ReleaseOnLowMemory = true;
    loop.Notices().RaiseLowMemory();
    EXPECT_EQ(Picture::Alive, 0);
    EXPECT_FALSE(cache.IsLoaded<Picture>("Pictures/Meadow"));
    // Loading again reads it afresh.
    auto again = cache.Load<Picture>("Pictures/Meadow");
    EXPECT_EQ(loads, 2);
}

TEST_F(ResourceCacheTest, MissingResourceIsNothingForTryLoadAndAnErrorNamingThePathForLoad) {
    EXPECT_FALSE(cache.TryLoad<Picture>("Missing/Sky"));
    try {
        cache.Load<Picture>("Missing/Sky");
        FAIL() << "no error";
    } catch (const AssetNotFoundError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Missing/Sky"));
    }
    // The failed loads leave no entry behind.
    EXPECT_EQ(cache.LoadedCount(), 0u);
    EXPECT_FALSE(cache.TryLoad<TextAsset>("Tests/Scene/NoSuchNotes"));
}

TEST_F(ResourceCacheTest, DestroyFreesAtOnceAndLeavesHandlesEmpty) {
    auto held = cache.Load<Picture>("Pictures/Evicted");
    auto copy = held;
    // Destroy does not wait for the users: two handles still hold the picture, yet it is freed at
    // once and both read as empty.
    cache.Destroy(held);
    EXPECT_FALSE(held);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(Picture::Alive, 0);
    EXPECT_FALSE(cache.IsLoaded<Picture>("Pictures/Evicted"));
    copy.Reset();  // releasing an emptied handle is harmless
}

TEST_F(ResourceCacheTest, ResourcesMadeAtRunTimeAreSharedByPath) {
    auto added = cache.Add("Runtime/Level7", std::make_unique<Picture>("decoded"));
    // The name proves where the picture came from: the loader would have called it
    // "Runtime/Level7".
    EXPECT_EQ(cache.Load<Picture>("Runtime/Level7")->Name, "decoded");
    EXPECT_EQ(loads, 0);
    EXPECT_THROW(cache.Add("Runtime/Level7", std::make_unique<Picture>("again")), DuplicateKeyError);
}

TEST_F(ResourceCacheTest, TypesAreKeptApartUnderTheSamePath) {
    // The fixture registers no loader for TextAsset; the cache can load that type by itself, here
    // from the resources folder set as root.
    auto text = cache.Load<TextAsset>("Tests/Scene/Notes");
    auto picture = cache.Load<Picture>("Tests/Scene/Notes");
    EXPECT_EQ(text->Text, "Pieces snap within 0.9 cells.\n");
    EXPECT_EQ(picture->Name, "Tests/Scene/Notes");
    EXPECT_EQ(cache.LoadedCount(), 2u);
}

// A resource that holds another (a material and its texture).
struct Framed {
    ResourceHandle<Picture> Inner;
};

TEST_F(ResourceCacheTest, UnloadingAResourceReleasesWhatItHeldInTheSameSweep) {
    cache.RegisterLoader<Framed>([this](std::string_view path) {
        auto framed = std::make_unique<Framed>();
        // The loader calls back into the cache while its own load is still running. The inner
        // handle makes the frame a user of the picture for as long as the frame lives.
        framed->Inner = cache.Load<Picture>(std::string(path) + "/Inner");
        return framed;
    });
    // The returned handle is dropped at once, so the frame has no user, while its picture still
    // has one.
    cache.Load<Framed>("Frames/Gold");
    EXPECT_EQ(Picture::Alive, 1);
    // Freeing the frame releases its picture, which the same sweep then frees too, hence 2. A
    // sweep that only took what was unused at its start would return 1.
    EXPECT_EQ(cache.UnloadUnused(), 2u);
    EXPECT_EQ(Picture::Alive, 0);
    EXPECT_EQ(cache.LoadedCount(), 0u);
}

TEST(ResourceCacheLifetimeTest, HandleOutlivingTheCacheStillFreesItsResource) {
    Picture::Alive = 0;
    ResourceHandle<Picture> survivor;
    {
        ResourceCache cache;
        cache.RegisterLoader<Picture>(
            [](std::string_view path) { return std::make_unique<Picture>(std::string(path)); });
        survivor = cache.Load<Picture>("Pictures/Last");
    }
    EXPECT_EQ(survivor->Name, "Pictures/Last");
    // With the cache gone nothing keeps an unused resource, so releasing the last handle frees it
    // directly.
    survivor.Reset();
    EXPECT_EQ(Picture::Alive, 0);
}

}  // namespace
}  // namespace tessera::engine
