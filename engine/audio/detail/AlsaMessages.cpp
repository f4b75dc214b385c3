#include "engine/audio/detail/AlsaMessages.h"

#ifdef TESSERA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace tessera::engine::detail {

#ifdef TESSERA_HAVE_ALSA
namespace {
// SDL loads the same libasound at run time, so the handler set here is the one its calls report to.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void SilenceAlsaMessages() {
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
}
#else
void SilenceAlsaMessages() {}
#endif

}  // namespace tessera::engine::detail
