#pragma once
// The frame end of a game with 50 global events and 500 global variables, shared by the
// steady-frame allocation test and the globals benchmark: every frame 10 variables change and
// every event is raised twice; the frame-end pass delivers all of it. Once the lists have grown,
// a frame allocates nothing.

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"

namespace hm::test::frames {

struct GlobalsPayload {
    int unit;
    float amount;
};
class GlobalsBenchEvent : public Skerrow::Globals::NextFrameEvent<GlobalsPayload> {
public:
    using NextFrameEvent<GlobalsPayload>::NextFrameEvent;
};

struct GlobalsFrame {
    static constexpr int kEvents = 50;
    static constexpr int kVariables = 500;
    static constexpr int kChanging = 10;

    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    std::vector<std::unique_ptr<GlobalsBenchEvent>> events;
    std::vector<std::unique_ptr<Skerrow::Globals::GlobalVariableInt>> variables;
    long long payloads = 0;  // event payloads delivered
    long long changes = 0;   // variable callbacks delivered
    int tick = 0;

    GlobalsFrame() {
        using Brindlewick::Modules::SaveGame::GameSaver;
        hm::core::Log::SetErrorsOnly(true);
        GameSaver::Configure({nullptr, &prefs, {}});
        GameSaver::Load();
        for (int i = 0; i < kEvents; ++i) {
            events.push_back(std::make_unique<GlobalsBenchEvent>("e" + std::to_string(i)));
            events.back()->Subscribe(
                [this](const std::vector<GlobalsPayload>& batch) { payloads += static_cast<long long>(batch.size()); });
        }
        for (int i = 0; i < kVariables; ++i) {
            variables.push_back(
                std::make_unique<Skerrow::Globals::GlobalVariableInt>(Skerrow::Globals::GlobalVariableInt::Setup{
                    .name = "v" + std::to_string(i), .customKey = std::to_string(i)}));
            variables.back()->Subscribe([this](const int&) { ++changes; });
            (void)variables.back()->Value();
        }
        for (int i = 0; i < 20; ++i) Frame();  // the lists grow to their steady size
    }
    ~GlobalsFrame() {
        events.clear();
        variables.clear();
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
        hm::core::Log::Reset();
    }
    GlobalsFrame(const GlobalsFrame&) = delete;
    GlobalsFrame& operator=(const GlobalsFrame&) = delete;

    void Frame() {
        ++tick;
        for (int i = 0; i < kChanging; ++i)
            variables[static_cast<size_t>(i * (kVariables / kChanging))]->SetValue(tick);
        for (auto& e : events) {
            e->NextFrame({tick, 1.0f});
            e->NextFrame({tick, 2.0f});
        }
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
};

}  // namespace hm::test::frames
