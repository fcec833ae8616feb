#pragma once
// Plays `sound` once (OneShotSound) on every click of its button node, from when it starts
// (first enabled) until it is destroyed.

#include <string>

#include "foundation/presentation/ViewBehaviour.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Hollowmere::Scripts {

class PlaySoundOnClick : public Plugins::Vantor::ViewBehaviour {
public:
    hm::ui::ViewNode* button = nullptr;  // not owned; must outlive the behaviour
    std::string sound;                   // a sound asset

    ~PlaySoundOnClick() override;

protected:
    void Start() override;

private:
    hm::core::SignalToken connection_ = 0;
};

}  // namespace BWK::Hollowmere::Scripts
