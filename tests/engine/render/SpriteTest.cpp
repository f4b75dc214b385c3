/*
 * Checks how a Sprite turns a pixel rectangle, a pivot and a pixels-per-unit value into world
 * size, bounds and texture coordinates. The texels are zeros, since the tests look at geometry
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"

using namespace tessera::engine;

TEST(SpriteTest, WholePictureAtOneHundredFortyFourPixelsPerUnit) {
    Texture picture(288, 144, std::vector<std::uint8_t>(288 * 144 * 4, 0));
    // 288 / 144 and 144 / 144 give 2 x 1 units, and the middle pivot puts the centre at the
    // origin.
    Sprite sprite(&picture, {0, 0, 288, 144}, {0.5f, 0.5f}, 144.0f);
    EXPECT_EQ(Vector2(2.0f, 1.0f), sprite.WorldSize());
    EXPECT_EQ(Vector3(0.0f), sprite.GetBounds().Center);
    EXPECT_EQ(Vector3(1.0f, 0.5f, 0.0f), sprite.GetBounds().Extents);
    EXPECT_EQ((Rect{0, 0, 1, 1}), sprite.UvRect());
    EXPECT_EQ(sprite.GetBounds(), sprite.GetMesh().GetBounds());
}

TEST(SpriteTest, PartOfATextureWithACornerPivot) {
    Texture atlas(100, 50, std::vector<std::uint8_t>(100 * 50 * 4, 0));
    Sprite sprite(&atlas, {50, 25, 50, 25}, {0.0f, 0.0f}, 25.0f);
    EXPECT_EQ(Vector2(2.0f, 1.0f), sprite.WorldSize());
    // With the pivot in the corner the sprite extends from the origin to (2, 1), so its centre is
    // half its size.
    EXPECT_EQ(Vector3(1.0f, 0.5f, 0.0f), sprite.GetBounds().Center);
    EXPECT_EQ((Rect{0.5f, 0.5f, 0.5f, 0.5f}), sprite.UvRect());
    // Vertices 0 and 2 are opposite corners: 50 / 100 and 25 / 50 at the start, 1 and 1 at the
    // end.
    EXPECT_EQ(Vector2(0.5f, 0.5f), sprite.GetMesh().TexCoords()[0]);
    EXPECT_EQ(Vector2(1.0f, 1.0f), sprite.GetMesh().TexCoords()[2]);
}

TEST(SpriteTest, EmptyRectangleMeansTheWholeTextureAndPixelsPerUnitMustBePositive) {
    Texture picture(10, 20, std::vector<std::uint8_t>(10 * 20 * 4, 0));
    EXPECT_EQ((Rect{0, 0, 10, 20}), Sprite(&picture).GetRect());
    // The rectangle is left empty, which is allowed, so the zero pixels per unit is what must
    // throw.
    EXPECT_THROW(Sprite(&picture, {}, {0.5f, 0.5f}, 0.0f), ArgumentOutOfRangeError);
}
