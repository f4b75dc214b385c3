#pragma once
// What a registration returns: the container and the registered object, so the same object can be
// registered under further keys (`BindSingle<PuzzleBalance>().Bind<ILocalizationDataProvider>()`).

namespace tessera::core {

class DiContainer;

template <class TObject>
class BindInfo {
public:
    BindInfo(DiContainer& container, TObject* object) : _diContainer(&container), _object(object) {}

    // Registers the same object under the key T as well, without filling it again.
    template <class T>
    BindInfo Bind();

    TObject* Object() const { return _object; }

private:
    DiContainer* _diContainer;
    TObject* _object;
};

}  // namespace tessera::core
