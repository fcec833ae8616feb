/*
 * Plays one-shot sounds with their vibration through a single live manager. Awake makes the
 * component the current one, finds its audio source and settings, and installs PlayNamed as the
 * player behind OneShotSound. A sound asked for by name then goes from PlayNamed through the asset
 * set to PlayOneShotSound. OnDestroy takes the player out again.
 */
#include "battle/field/sound/SoundManager.h"

#include <exception>
#include <memory>

#include "battle/field/sound/SoundAsset.h"
#include "battle/field/sound/Vibrator.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/presentation/OneShotSound.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::Scripts {
namespace {

hm::engine::Ref<SoundManager>& Current() {
    static hm::engine::Ref<SoundManager> instance;
    return instance;
}

// A named sound of the asset set, played by the live manager.
void PlayNamed(const std::string& name) {
    SoundManager* manager = SoundManager::Instance();
    const std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets = Velloran::Install::MainInstallerPreload::Assets();
    // With no live manager, no asset set or an empty name, the request is dropped silently.
    if (manager == nullptr || !assets || name.empty()) return;
    try {
        if (const std::shared_ptr<SoundAsset> sound = assets->TryLoad<SoundAsset>(name))
            manager->PlayOneShotSound(*sound);
        else
            hm::core::Log::Warning("SoundManager", "no sound asset '" + name + "'");
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
}

}  // namespace

SoundManager* SoundManager::Instance() { return Current().Get(); }

// Keeps just the names of the settings, which Awake resolves against the asset set.
void SoundManager::Load(hm::engine::ComponentReader& reader) {
    if (reader.Has("audioSource")) reader.ComponentRef("audioSource", audioSource_);
    soundEnabledName_ = reader.String("soundEnabled", "");
    vibrationEnabledName_ = reader.String("vibrationEnabled", "");
}

void SoundManager::Awake() {
    // The newest manager wins. The older object is destroyed before Current and the player are
    // set, so its OnDestroy cannot clear the new ones.
    if (SoundManager* older = Current().Get(); older != nullptr && older != this)
        hm::engine::Engine::Instance().Scenes().Destroy(older->GetSceneObject());
    Current() = this;
    // The source named in the data comes first, then one already on this object, and last a new
    // one.
    if (audioSource_.Get() == nullptr) {
        audioSource_ = GetSceneObject().GetComponent<hm::engine::AudioSource>();
        if (audioSource_.Get() == nullptr) audioSource_ = &GetSceneObject().AddComponent<hm::engine::AudioSource>();
    }
    using Flag = Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>;
    // Without an asset set both settings keep their present values. With one, both are
    // overwritten, so SetSettings has to come after Awake to last.
    if (const auto assets = Velloran::Install::MainInstallerPreload::Assets()) {
        const auto flag = [&](const std::string& name) -> Skerrow::Globals::GlobalVariableBool* {
            if (name.empty()) return nullptr;
            const std::shared_ptr<Flag> global = assets->TryLoad<Flag>(name);
            if (!global) hm::core::Log::Error("SoundManager", "no global bool '" + name + "': the setting counts as on");
            return global ? &global->Global() : nullptr;
        };
        soundEnabled_ = flag(soundEnabledName_);
        vibrationEnabled_ = flag(vibrationEnabledName_);
    }
    OneShotSound::SetPlayer(PlayNamed);
}

void SoundManager::OnDestroy() {
    // A manager that has been replaced must not remove its successor's player.
    if (Current().Get() != this) return;
    Current() = nullptr;
    OneShotSound::SetPlayer(nullptr);
}

// The pointers are kept as given, so the variables must outlive their use here. Null counts as on.
void SoundManager::SetSettings(Skerrow::Globals::GlobalVariableBool* soundEnabled,
                               Skerrow::Globals::GlobalVariableBool* vibrationEnabled) {
    soundEnabled_ = soundEnabled;
    vibrationEnabled_ = vibrationEnabled;
}

bool SoundManager::IsSound() const { return soundEnabled_ == nullptr || soundEnabled_->Value(); }
bool SoundManager::IsVibration() const { return vibrationEnabled_ == nullptr || vibrationEnabled_->Value(); }

void SoundManager::PlayOneShotSound(const SoundAsset& sound) {
    // A missing clip or muted sound does not stop the vibration below.
    if (const SoundAsset::ClipPtr clip = sound.GetClip()) PlayOneShotSound(*clip);
    switch (sound.vibration) {
        case SoundAsset::VibrationType::Tap: Vibrator::VibrateTap(kTapMilliseconds); break;
        case SoundAsset::VibrationType::Explosion: Vibrator::VibrateExplosion(kExplosionMilliseconds); break;
        case SoundAsset::VibrationType::None: break;
    }
}

void SoundManager::PlayOneShotSound(const hm::engine::AudioClip& clip) {
    // The setting is read at each play, so a change applies from the next sound on and does not
    // cut one already playing.
    if (!IsSound()) return;
    if (hm::engine::AudioSource* source = audioSource_.Get()) source->PlayOneShot(clip);
}

}  // namespace BWK::Hollowmere::Scripts
