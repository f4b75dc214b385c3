/*
 * Follows a Texture's texels from memory to the device by its three routes: Upload at once,
 * UploadPart in bands of rows, and BeginBackgroundUpload, which FinishBackgroundTextures completes
 * on the test device. Texels leave memory once handed over unless KeepPixels is set, and that
 * decides whether a texture can be uploaded again. The tests also cover what happens when the
 * texture is destroyed, its texels are replaced, or the device goes away along the route.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"

using namespace tessera::engine;

namespace {
std::vector<std::uint8_t> Texels(int width, int height) {
    // Four bytes a texel. The cast comes first so that the whole product is computed as size_t.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 7);
}
}  // namespace

TEST(TextureTest, LiveCountAndMemoryFollowCreationAndDestruction) {
    // The totals cover the whole process, so the test compares against what was there before
    // rather than against zero.
    const int count = Texture::LiveCount();
    const std::size_t bytes = Texture::LiveMemoryBytes();
    auto big = std::make_unique<Texture>(64, 32, Texels(64, 32));
    Texture small(2, 2, Texels(2, 2));
    EXPECT_EQ(count + 2, Texture::LiveCount());
    // 64 x 32 x 4 is 8192 bytes, and the small texture adds 2 x 2 x 4 = 16.
    EXPECT_EQ(bytes + 64 * 32 * 4 + 16, Texture::LiveMemoryBytes());
    big->Destroy();
    EXPECT_TRUE(big->Destroyed());
    EXPECT_EQ(count + 1, Texture::LiveCount());
    EXPECT_EQ(bytes + 16, Texture::LiveMemoryBytes());
    big.reset();  // destroying twice counts once
    EXPECT_EQ(count + 1, Texture::LiveCount());
    small.SetPixels(4, 4, Texels(4, 4));
    // The 64 bytes of the 4 x 4 picture replace the earlier 16 and are not added to them.
    EXPECT_EQ(bytes + 64, Texture::LiveMemoryBytes());
}

TEST(TextureTest, WrongSizesAreArgumentErrors) {
    struct Case {
        int Width;
        int Height;
        std::size_t Bytes;
        const char* Parameter;
    };
    // A 2 x 2 texture needs 16 bytes, so both 15 and 32 are refused: too many bytes is as wrong as
    // too few. A size of zero or below is reported under its own name, ahead of the byte count.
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
    // The texels are already gone from memory here, so a filter change has to be applied to the
    // existing device texture.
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
    // A handle of 0 means there is nothing to draw with; uploading a destroyed texture is not an
    // error.
    EXPECT_EQ(0u, texture.Upload(device));
    EXPECT_EQ(0u, texture.MemoryBytes());
}

TEST(TextureTest, TextureOutlivingItsDeviceForgetsTheHandle) {
    // The pixels are kept because the second device needs them; otherwise they would be gone after
    // the first upload.
    Texture texture(1, 1, Texels(1, 1), {.KeepPixels = true});
    {
        NullRenderDevice first;
        texture.Upload(first);
    }
    NullRenderDevice second;
    // The old handle belonged to the first device, so a new texture has to be made here.
    EXPECT_NE(0u, texture.Upload(second));
    EXPECT_EQ(1, second.LiveTextures());
}

TEST(TextureTest, MissingImageResourceIsAssetNotFound) {
    EXPECT_THROW(Texture::Load("Textures/NoSuchPicture"), AssetNotFoundError);
}

// Bands of whole rows, bottom first, each within the byte budget but never less than one row;
// the texels leave memory only once the last row is on the device.
TEST(TextureTest, PartUploadSendsWholeRowsWithinTheBudget) {
    struct Case {
        std::size_t Budget;
        std::vector<std::pair<int, std::uint32_t>> Bands;  // first row, row count
    };
    // 4 x 5 texels: 16 bytes a row.
    const Case cases[] = {
        {16 * 2, {{0, 2}, {2, 2}, {4, 1}}},
        {16 * 2 + 15, {{0, 2}, {2, 2}, {4, 1}}},
        {1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {1000, {{0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Budget);
        NullRenderDevice device;
        device.Recording = true;
        Texture texture(4, 5, Texels(4, 5));
        std::size_t moved = 0;
        std::size_t total = 0;
        while (!texture.UploadPart(device, c.Budget, &moved)) {
            EXPECT_TRUE(moved <= c.Budget || moved == 16);
            // The full 80 bytes stay in memory between bands, as the remaining rows are still to
            // be read from them.
            EXPECT_EQ(80u, texture.Pixels().size());
            total += moved;
        }
        // The call that returns true has sent the last band, which the loop body did not count.
        // For a budget of 32 the sum is 32 + 32 + 16 = 80.
        total += moved;
        EXPECT_EQ(80u, total);
        std::vector<std::pair<int, std::uint32_t>> bands;
        for (const DeviceCall& call : device.CallsOf(DeviceCallKind::TextureRows)) {
            // For this call kind Location holds the first row and Count the number of rows.
            bands.emplace_back(call.Location, call.Count);
        }
        EXPECT_EQ(c.Bands, bands);
        EXPECT_TRUE(texture.Pixels().empty());
        EXPECT_EQ(1, device.LiveTextures());
        EXPECT_TRUE(texture.UploadPart(device, c.Budget));  // up to date: nothing more
        EXPECT_EQ(c.Bands.size(), device.CallsOf(DeviceCallKind::TextureRows).size());
    }
}

TEST(TextureTest, UploadFinishesAPartUploadAndNewTexelsStartAgainFromTheBottom) {
    NullRenderDevice device;
    device.Recording = true;
    Texture texture(4, 4, Texels(4, 4));
    // 16 bytes are one row of four texels, so three rows are left for Upload.
    EXPECT_FALSE(texture.UploadPart(device, 16));
    EXPECT_EQ(1, texture.UploadedRows());
    const DeviceHandle handle = texture.Upload(device);  // drawn before the bands were done
    EXPECT_NE(0u, handle);
    ASSERT_EQ(2u, device.CallsOf(DeviceCallKind::TextureRows).size());
    EXPECT_EQ(1, device.CallsOf(DeviceCallKind::TextureRows)[1].Location);
    // Upload continues from row 1 with all the remaining rows in one band and does not send row 0
    // again.
    EXPECT_EQ(3u, device.CallsOf(DeviceCallKind::TextureRows)[1].Count);

    device.ClearCalls();
    texture.SetPixels(2, 3, Texels(2, 3));
    EXPECT_FALSE(texture.UploadPart(device, 8));
    texture.SetPixels(2, 2, Texels(2, 2));  // replaced mid-way
    while (!texture.UploadPart(device, 8)) {
    }
    const auto rows = device.CallsOf(DeviceCallKind::TextureRows);
    // One row of the 2 x 3 picture, given up after that, then both rows of the 2 x 2 picture.
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(0, rows[1].Location);  // the new texels start at the bottom row again
    EXPECT_EQ(2, device.TextureOf(texture.Upload(device)).Height);
    // Changing size twice must not leave an older device texture behind.
    EXPECT_EQ(1, device.LiveTextures());
}

TEST(TextureTest, BackgroundUploadDrawsNothingUntilDoneAndThenUsesTheMadeTexture) {
    NullRenderDevice device;
    Texture none(2, 2, Texels(2, 2));
    EXPECT_FALSE(none.BeginBackgroundUpload(device));  // this device can't: upload as usual
    // After a refusal the texels are still in memory, so the caller can use Upload or UploadPart
    // instead.
    EXPECT_EQ(16u, none.Pixels().size());

    device.BackgroundTextures = true;
    Texture texture(2, 2, Texels(2, 2), {TextureFilter::Point, TextureWrap::Clamp});
    ASSERT_TRUE(texture.BeginBackgroundUpload(device));
    EXPECT_TRUE(texture.Pixels().empty());
    EXPECT_FALSE(texture.BackgroundUploadDone());
    // While the upload is pending there is no texture to draw with and Upload gives 0, so a caller
    // has to cope with that.
    EXPECT_EQ(0u, texture.Upload(device));
    texture.SetWrap(TextureWrap::Repeat);  // changed while it was being made
    EXPECT_EQ(1, device.FinishBackgroundTextures());
    EXPECT_TRUE(texture.BackgroundUploadDone());
    const DeviceHandle handle = texture.Upload(device);
    EXPECT_NE(0u, handle);
    // The wrap mode changed after the upload began, so Upload has to apply it to the finished
    // texture before returning the handle.
    EXPECT_EQ(TextureWrap::Repeat, device.TextureOf(handle).Wrap);
    // Upload took over the texture made in the background; a count of 2 would mean it had made
    // another.
    EXPECT_EQ(1, device.LiveTextures());
    EXPECT_FALSE(texture.BeginBackgroundUpload(device));  // already there

    Texture kept(1, 1, Texels(1, 1), {.KeepPixels = true});
    ASSERT_TRUE(kept.BeginBackgroundUpload(device));
    EXPECT_EQ(4u, kept.Pixels().size());  // the upload thread got a copy
}

TEST(TextureTest, BackgroundUploadGivenUpOrFailedLeavesNoDeviceTexture) {
    NullRenderDevice device;
    device.BackgroundTextures = true;
    {
        Texture destroyed(2, 2, Texels(2, 2));
        ASSERT_TRUE(destroyed.BeginBackgroundUpload(device));
    }
    Texture replaced(2, 2, Texels(2, 2));
    ASSERT_TRUE(replaced.BeginBackgroundUpload(device));
    replaced.SetPixels(1, 1, Texels(1, 1));
    EXPECT_TRUE(replaced.BackgroundUploadDone());  // the old upload no longer counts
    // Both abandoned uploads still run to their end and are counted, though no texture is waiting
    // for them.
    EXPECT_EQ(2, device.FinishBackgroundTextures());
    EXPECT_EQ(0, device.LiveTextures());  // both made textures were deleted at once
    // The replacement texels were never part of the old upload, so they go up in the usual way.
    EXPECT_NE(0u, replaced.Upload(device));
    EXPECT_EQ(1, device.LiveTextures());

    Texture failed(2, 2, Texels(2, 2));
    ASSERT_TRUE(failed.BeginBackgroundUpload(device));
    device.FinishBackgroundTextures(true);
    // Done means no longer pending, not successful; the error text tells the two apart.
    EXPECT_TRUE(failed.BackgroundUploadDone());
    EXPECT_EQ("The test device failed this texture", failed.BackgroundUploadError());
    // The texels were handed to the failed upload, so there is nothing left to try again with.
    EXPECT_EQ(0u, failed.Upload(device));
}

TEST(TextureTest, DeviceGoneDuringABackgroundUploadLeavesTheTextureWithoutTexels) {
    Texture texture(2, 2, Texels(2, 2));
    {
        NullRenderDevice device;
        device.BackgroundTextures = true;
        ASSERT_TRUE(texture.BeginBackgroundUpload(device));
    }  // the device and its uploads are gone
    // The pending upload must end with its device; otherwise a caller waiting for it would wait
    // for ever.
    EXPECT_TRUE(texture.BackgroundUploadDone());
    EXPECT_EQ("", texture.BackgroundUploadError());
    NullRenderDevice second;
    EXPECT_EQ(0u, texture.Upload(second));  // the texels went with the upload
}
