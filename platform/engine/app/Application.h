#pragma once
// Facts about the running application and its life events.
//
// - Facts: version and version code, platform, identifier, installer and install mode, graphics
//   device, device model and name ("desktop" for both on a desktop, never the machine's name),
//   the system language (an English name such as "English" or "German"), the engine's own
//   version, the build's id and the persistent data folder (where preferences and saved data live).
// - Events: `Paused(true/false)` when the app goes to the background and returns (the desktop
//   window is minimised / restored), `FocusChanged(bool)`, and `Quitting` once before the engine
//   shuts down. Subscribers that throw are logged; the others still run.
// - `Quit()` asks the frame loop to stop after the current frame. `OpenURL` logs the link
//   ("[Application] Open URL: <url>"), keeps it for tests and hands it to the system's browser
//   when a backend gave an opener (the desktop does; headless runs only log).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace hm::engine {

struct ApplicationFacts {
    std::string version = "0.0.0";
    int versionCode = 0;  // the package's build number; 0: not known
    std::string platform = "Linux";
    std::string identifier = "hollowmere";
    std::string installerName{};
    std::string installMode = "DeveloperBuild";
    std::string graphicsDeviceVersion{};
    std::string deviceModel = "desktop";
    std::string deviceName = "desktop";
    std::string systemLanguage = "English";
    std::string engineVersion = "1.0.0";
    std::string buildGuid{};
    bool isMobilePlatform = false;
    std::filesystem::path persistentDataPath{};
};

class Application {
public:
    explicit Application(ApplicationFacts facts) : facts_(std::move(facts)) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const std::string& Version() const { return facts_.version; }
    int VersionCode() const { return facts_.versionCode; }
    const std::string& Platform() const { return facts_.platform; }
    const std::string& Identifier() const { return facts_.identifier; }
    const std::string& InstallerName() const { return facts_.installerName; }
    const std::string& InstallMode() const { return facts_.installMode; }
    const std::string& GraphicsDeviceVersion() const { return facts_.graphicsDeviceVersion; }
    const std::string& DeviceModel() const { return facts_.deviceModel; }
    const std::string& DeviceName() const { return facts_.deviceName; }
    const std::string& SystemLanguage() const { return facts_.systemLanguage; }
    const std::string& EngineVersion() const { return facts_.engineVersion; }
    const std::string& BuildGuid() const { return facts_.buildGuid; }
    bool IsMobilePlatform() const { return facts_.isMobilePlatform; }
    bool IsEditor() const { return false; }
    bool IsPlaying() const { return true; }
    const std::filesystem::path& PersistentDataPath() const { return facts_.persistentDataPath; }
    void SetGraphicsDeviceVersion(std::string version) { facts_.graphicsDeviceVersion = std::move(version); }

    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }
    // Backends report changes; a repeat of the current state raises nothing.
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Raises `Quitting` the first time it is called.
    void NotifyQuitting();

    void OpenURL(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    // Backends: what opens a link in the system's browser (none: links are only logged).
    void SetUrlOpener(std::function<void(const std::string& url)> opener) { urlOpener_ = std::move(opener); }

    core::Signal<bool> Paused;
    core::Signal<bool> FocusChanged;
    core::Signal<> Quitting;

private:
    ApplicationFacts facts_;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    std::vector<std::string> openedUrls_;
    std::function<void(const std::string&)> urlOpener_;
};

}  // namespace hm::engine
