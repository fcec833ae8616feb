#pragma once
// Writes what the current OpenGL context has drawn into its back buffer (before the swap) as an
// RGB PNG file. False, with what went wrong in `error`, when the pixels cannot be read or the
// file cannot be written; a failed write leaves no file behind.

#include <filesystem>
#include <string>

namespace hm::engine {

bool WriteBackBufferPng(const std::filesystem::path& path, int width, int height, std::string& error);

}  // namespace hm::engine
