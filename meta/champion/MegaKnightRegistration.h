#pragma once
// Makes the champion's asset types known by name: its two inventory variables, its events, its
// initializers and systems. Called by RegisterMetaModels, before the composition root loads.

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

void RegisterMegaKnightTypes();

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
