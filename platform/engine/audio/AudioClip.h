#pragma once
// A sound clip asset (kind "audioClip"):
//   { "kind": "audioClip", "file": "sounds/hit.wav", "length": 0.4 }
// `file` is relative to the assets folder and must exist; `length` (seconds) is read from the
// file for WAV files and may be given for others.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/engine/assets/Asset.h"

namespace hm::engine {

class AssetReader;

class AudioClip final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "audioClip";
    static std::shared_ptr<AudioClip> FromAsset(AssetReader& reader);

    const std::filesystem::path& File() const { return file_; }
    float Length() const { return length_; }  // seconds

private:
    std::filesystem::path file_;
    float length_ = 0.0f;
};

}  // namespace hm::engine
