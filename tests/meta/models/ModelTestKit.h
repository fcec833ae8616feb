/*
 * Gives model tests a clean set of process-wide registries, globals and saved-game state, and
 * builds models over tables made in code. SetUp points the game saver at in-memory preferences and
 * loads from them, and TearDown clears the shared state again. A test passes its rows to
 * BuildUnits, or uses TableOf and ModelOf for other tables. A fixture that overrides SetUp or
 * TearDown must call the ones here too.
 */
#pragma once
// Meta model tests: a loaded in-memory saved game, empty boost registries, a variant global,
// and unit/buff/group table models built in code over tables filled from rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/SavedVariableRegistry.h"
#include "foundation/savegame/GameSaver.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"

namespace BWK::Hollowmere::ECS::Code::testing {

// A table named `name` holding `rows`.
template <class TTable>
std::unique_ptr<TTable> TableOf(std::string name, std::vector<typename TTable::Row> rows) {
    auto table = std::make_unique<TTable>();
    table->SetName(std::move(name));
    table->MutableItems() = std::move(rows);
    return table;
}

class ModelTest : public ::testing::Test {
protected:
    // Resetting first keeps state left by an earlier test in the same process out of this one.
    // Configure comes before Load because it supplies the preferences to load from.
    void SetUp() override {
        Boosts::ResetBoostRegistriesForTests();
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        Brindlewick::Modules::SaveGame::GameSaver::Load();
    }
    void TearDown() override {
        Boosts::ResetBoostRegistriesForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
    }

    // A table model of `TModel` over `table`, variants chosen by `abVariant`.
    template <class TTableModel, class TTable>
    std::unique_ptr<TTableModel> ModelOf(const TTable& table, std::string name,
                                         std::vector<typename Models::TableProperty<TTable>::Variant> variants = {}) {
        // The table and abVariant go in by address, so both have to outlive the returned model.
        auto model = std::make_unique<TTableModel>(Models::TableProperty<TTable>(&table, &abVariant, std::move(variants)));
        model->SetName(std::move(name));
        return model;
    }

    // The unit table model over `rows`, initialized.
    Units::UnitsModel& BuildUnits(std::vector<Units::UnitDef> rows) {
        unitTable_ = TableOf<Units::UnitDataTable>("Units", std::move(rows));
        units_ = ModelOf<Units::UnitsModel>(*unitTable_, "Units");
        units_->Initialize();
        return *units_;
    }

    // The game saver is given this object's address. TearDown resets the saver before the
    // fixture's members are destroyed.
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    // Capturing starts when the fixture is constructed, so messages logged during SetUp are
    // counted as well.
    hm::core::ScopedLogCapture log;

private:
    // Declared before units_ so that it is destroyed after the model built over it.
    std::unique_ptr<Units::UnitDataTable> unitTable_;
    std::unique_ptr<Units::UnitsModel> units_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
