#pragma once
// The views the test templates in resources/Tests/Views name: a tile that writes what happens to it
// into a journal, and a list of tiles.
#include <cstdint>
#include <string>
#include <vector>

#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/views/CollectionItemViewModel.h"
#include "core/views/CollectionView.h"
#include "core/views/ViewModelBehaviour.h"
#include "engine/scene/FieldList.h"

namespace tessera::core::test {

// What the item views did, in order, shared by every view through the container.
struct Journal {
    std::vector<std::string> Lines;
};

class TileView : public CollectionItemViewModel<int>, public IInitializable {
    TESSERA_INJECT_MEMBERS(TileView, void, _journal)

public:
    void Initialize() override { Write("init " + std::string(_journal ? "filled" : "empty")); }
    void UpdateStatic() override { Write("model " + std::to_string(Model())); }
    // Lets a test tell whether the next Add fills the view again.
    void ForgetJournal() { _journal = nullptr; }
    bool Filled() const { return static_cast<bool>(_journal); }

    static void DeclareFields(engine::FieldList<TileView>& fields) {
        fields.Add("_label", &TileView::_label);
    }

private:
    void Write(const std::string& line) {
        if (_journal) {
            _journal->Lines.push_back(Object().Name + "#" + std::to_string(Id()) + " " + line);
        }
    }
    int Id() const { return static_cast<int>(reinterpret_cast<std::uintptr_t>(this) % 100000); }

    Inject<Journal> _journal;
    std::string _label;
};

class TileListView : public ViewModelBehaviour<> {
public:
    CollectionView<int, TileView>& Tiles() { return _tiles; }
    static void DeclareFields(engine::FieldList<TileListView>& fields) {
        fields.Add("_tiles", &TileListView::_tiles);
    }

private:
    CollectionView<int, TileView> _tiles;
};

}  // namespace tessera::core::test
