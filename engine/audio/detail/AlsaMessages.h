#pragma once
// ALSA writes a line to stderr for every configuration step that fails; on a machine without a
// sound card that is a dozen lines before SDL gives up on it, and the mixer's one warning already
// says the game runs muted and why. This silences ALSA's own lines for the whole process.
namespace tessera::engine::detail {

// Safe to call more than once; does nothing where the game is built without ALSA.
void SilenceAlsaMessages();

}  // namespace tessera::engine::detail
