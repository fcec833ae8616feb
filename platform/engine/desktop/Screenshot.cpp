/*
 * Copies the back buffer of the current OpenGL context into an RGB PNG file. It has to run after
 * drawing and before the swap; on failure it returns false with the reason in `error`, which
 * success leaves untouched.
 */
#include "platform/engine/desktop/Screenshot.h"

#include <SDL_opengl.h>
#include <stb_image_write.h>

#include <cstring>
#include <system_error>
#include <vector>

namespace hm::engine {

bool WriteBackBufferPng(const std::filesystem::path& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to capture";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // By default OpenGL pads rows to 4 bytes: at width 541 a row of 1623 would take 1624 and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // Clears errors left by earlier calls, so the check below speaks for glReadPixels alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum gl = glGetError(); gl != GL_NO_ERROR) {
        error = "OpenGL could not read the frame (error " + std::to_string(gl) + ")";
        return false;
    }
    // OpenGL's rows run bottom to top, a PNG's top to bottom.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    const std::string file = path.string();
    if (stbi_write_png(file.c_str(), width, height, 3, flipped.data(), static_cast<int>(row)) == 0) {
        std::error_code ec;
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        error =
            "cannot write " + file +
            (std::filesystem::is_directory(folder, ec) ? "" : " (the folder " + folder.string() + " does not exist)");
        // Takes away a partly written file; its own failure is ignored.
        std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

}  // namespace hm::engine
