/*
 * Decides whether the rating prompt may appear from two flags: one in memory for this run, and one
 * in the saved record, which Initialize must fetch first.
 */
#include "services/RateService.h"

#include <stdexcept>

namespace tessera::services {

void RateService::Initialize() {
    if (!_puzzleGameSave) {
        throw std::logic_error("RateService::Initialize(): no save service");
    }
    _ratedState = &_puzzleGameSave->Rated();
}

core::ObjectSaveAdapter<core::RateState>& RateService::Adapter() const {
    if (_ratedState == nullptr) {
        throw std::logic_error("RateService: used before Initialize()");
    }
    return *_ratedState;
}

bool RateService::CanBeShow() const {
    // The run's flag is tested first, so after RateShowed the record is not read.
    return !_dontShowInThisSession && !Adapter().Data().Rated;
}

void RateService::Rated() {
    Adapter().Data().Rated = true;
    Adapter().Flush();
}

}  // namespace tessera::services
