#pragma once
// The saved variables used in this run, in order of first use; every save request saves them.

#include <vector>

namespace Skerrow {

template <typename TData>
class BaseSavedVariable;

class SavedVariableRegistry {
public:
    static const std::vector<BaseSavedVariable<void>*>& Variables();
    static void Register(BaseSavedVariable<void>* variable);
    static void Unregister(BaseSavedVariable<void>* variable);
    static void SaveAll();
    static void Reset();
};

}  // namespace Skerrow
