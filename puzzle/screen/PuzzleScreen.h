#pragma once
// The puzzle screen over the board: it will hold the side panel of waiting pieces, the back and
// next-level buttons and the drag routing between panel and board. So far it is the board scene's
// default screen and draws nothing; its full-screen rectangle is no raycast target, so it never
// keeps a pointer from the pieces.
#include "core/scenes/ScreenViewModel.h"

namespace tessera::puzzle {

class PuzzleScreen : public core::ScreenViewModel {};

}  // namespace tessera::puzzle
