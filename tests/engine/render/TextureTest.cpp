#include <gtest/gtest.h>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"

using namespace tessera::engine;

namespace {
std::vector<std::uint8_t> Texels(int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 7);
}
}  // namespace

TEST(TextureTest, LiveCountAndMemoryFollowCreationAndDestruction) {
    const int count = Texture::LiveCount();
    const std::size_t bytes = Texture::LiveMemoryBytes();
    auto big = std::make_unique<Texture>(64, 32, Texels(64, 32));
    Texture small(2, 2, Texels(2, 2));
    EXPECT_EQ(count + 2, Texture::LiveCount());
    EXPECT_EQ(bytes + 64 * 32 * 4 + 16, Texture::LiveMemoryBytes());
    big->Destroy();
    EXPECT_TRUE(big->Destroyed());
    EXPECT_EQ(count + 1, Texture::LiveCount());
    EXPECT_EQ(bytes + 16, Texture::LiveMemoryBytes());
    big.reset();  // destroying twice counts once
    EXPECT_EQ(count + 1, Texture::LiveCount());
    small.SetPixels(4, 4, Texels(4, 4));
    EXPECT_EQ(bytes + 64, Texture::LiveMemoryBytes());
}

TEST(TextureTest, WrongSizesAreArgumentErrors) {
    struct Case {
        int Width;
        int Height;
        std::size_t Bytes;
        const char* Parameter;
    };
    const Case cases[] = {{0, 4, 0, "width"}, {4, -1, 0, "height"}, {2, 2, 15, "rgba"}, {2, 2, 32, "rgba"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Parameter);
        try {
            Texture texture(c.Width, c.Height, std::vector<std::uint8_t>(c.Bytes));
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(c.Parameter, error.ParameterName());
        }
    }
}

TEST(TextureTest, TexelsLeaveMemoryAfterUploadUnlessKept) {
    NullRenderDevice device;
    Texture texture(4, 2, Texels(4, 2), {TextureFilter::Point, TextureWrap::Repeat, false});
    EXPECT_EQ(32u, texture.Pixels().size());
    const DeviceHandle handle = texture.Upload(device);
    EXPECT_NE(0u, handle);
    EXPECT_TRUE(texture.Pixels().empty());
    EXPECT_EQ(4, device.TextureOf(handle).Width);
    EXPECT_EQ(TextureWrap::Repeat, device.TextureOf(handle).Wrap);
    texture.SetFilter(TextureFilter::Bilinear);  // a parameter change keeps the device texture
    EXPECT_EQ(handle, texture.Upload(device));
    EXPECT_EQ(TextureFilter::Bilinear, device.TextureOf(handle).Filter);

    Texture kept(1, 1, Texels(1, 1), {.KeepPixels = true});
    kept.Upload(device);
    EXPECT_EQ(4u, kept.Pixels().size());
}

TEST(TextureTest, DestroyFreesTheDeviceTextureAndLaterUploadsGiveNothing) {
    NullRenderDevice device;
    Texture texture(2, 2, Texels(2, 2));
    texture.Upload(device);
    EXPECT_EQ(1, device.LiveTextures());
    texture.Destroy();
    EXPECT_EQ(0, device.LiveTextures());
    EXPECT_EQ(0u, texture.Upload(device));
    EXPECT_EQ(0u, texture.MemoryBytes());
}

TEST(TextureTest, TextureOutlivingItsDeviceForgetsTheHandle) {
    Texture texture(1, 1, Texels(1, 1), {.KeepPixels = true});
    {
        NullRenderDevice first;
        texture.Upload(first);
    }
    NullRenderDevice second;
    EXPECT_NE(0u, texture.Upload(second));
    EXPECT_EQ(1, second.LiveTextures());
}

TEST(TextureTest, MissingImageResourceIsAssetNotFound) {
    EXPECT_THROW(Texture::Load("Textures/NoSuchPicture"), AssetNotFoundError);
}
