/*
 * Builds a sound clip from its asset entry and works out how long it lasts. FromAsset checks the
 * path, joins it to the assets root and uses the entry's length when there is one; otherwise it
 * measures a .wav file with WavLength. Other file types without a given length keep 0.
 */
#include "platform/engine/audio/AudioClip.h"

#include <cstdint>
#include <fstream>
#include <optional>

#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/assets/Assets.h"

namespace hm::engine {
namespace {

// The casts come before the shifts so that a top byte of 128 or more does not land in the sign bit
// of an int. Bytes 10 B1 02 00 (hex) give 176400.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Seconds of sound in a RIFF/WAVE file: the data chunk's size over the format's bytes per second.
std::optional<float> WavLength(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[12];
    if (!file.read(reinterpret_cast<char*>(header), 12)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
        return std::nullopt;
    std::uint32_t byteRate = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char chunk[8];
        if (!file.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = Le32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !file.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = Le32(fmt + 8);
            // 16 bytes of the chunk are already read, and an odd-sized chunk is followed by a
            // padding byte: size 18 skips 2 more bytes, size 17 skips 1 + 1.
            file.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            // A data chunk ahead of the format chunk leaves the rate at 0, which must not reach
            // the division. 70560 bytes at 176400 per second give 0.4 seconds.
            if (byteRate == 0) return std::nullopt;
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromAsset(AssetReader& reader) {
    auto clip = std::make_shared<AudioClip>();
    const std::string file = reader.String("file");
    // The empty test comes first because front() needs a character. Two dots are refused even
    // inside a name such as a..b.wav.
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/')
        reader.Fail("file", "must be a path inside the assets folder");
    const std::filesystem::path root = reader.GetAssets() ? reader.GetAssets()->Root() : std::filesystem::path{};
    clip->file_ = root / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(clip->file_, ec)) reader.Fail("file", "no file " + clip->file_.string());
    if (reader.Has("length")) {
        clip->length_ = reader.Float("length");
        if (clip->length_ < 0.0f) reader.Fail("length", "must be 0 or more");
    } else if (clip->file_.extension() == ".wav") {
        const auto length = WavLength(clip->file_);
        if (!length) reader.Fail("file", "is not a readable WAV file");
        clip->length_ = *length;
    }
    return clip;
}

}  // namespace hm::engine
