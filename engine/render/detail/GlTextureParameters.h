#pragma once
// Filtering and wrapping of the texture bound to GL_TEXTURE_2D, for every place that makes or
// updates textures (the device on the main thread, the upload thread in its own context).
#include <GLES3/gl3.h>

#include "engine/render/IRenderDevice.h"

namespace tessera::engine::detail {

inline void SetBoundTextureParameters(const TextureDesc& desc) {
    // No mipmaps: the minifying filter must not ask for them or the texture is incomplete.
    const GLint filter = desc.Filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = desc.Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace tessera::engine::detail
