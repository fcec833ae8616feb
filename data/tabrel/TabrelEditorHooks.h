#pragma once
// Callbacks through which the spreadsheet editing tool drives tables. The game installs none:
// with a hook absent the table operation that calls it does nothing.

#include <functional>
#include <string>

namespace Skerrow::TabrelEditorV2 {

class TabrelTableBase;

struct TabrelEditorHooks {
    static inline std::function<void(TabrelTableBase&)> LoadTable;
    static inline std::function<void(TabrelTableBase&)> UploadTable;
    static inline std::function<void(TabrelTableBase&)> ApplyOverrides;
    static inline std::function<void(const std::string& variantName)> DeleteVariant;

    // Tests: removes every hook.
    static void Reset() {
        LoadTable = nullptr;
        UploadTable = nullptr;
        ApplyOverrides = nullptr;
        DeleteVariant = nullptr;
    }
};

}  // namespace Skerrow::TabrelEditorV2
