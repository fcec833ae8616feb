#pragma once
// The debug console's "Delete saved data (will close app)": erases the local and cloud saved game
// through `GameSaver::DeleteSavedData`, which then ends the application.

namespace BWK::Hollowmere::Scripts::Console {

class QuillonDeleteSavedData {
public:
    static constexpr const char* kActionName = "Delete saved data (will close app)";

    static void Setup();
};

}  // namespace BWK::Hollowmere::Scripts::Console
