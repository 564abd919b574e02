#pragma once
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/PopupUIManagerWindowBase.h"
#include "kit/SoundKit.h"
#include "tests/game/GameFixture.h"

namespace gametest {

/// The persistent set-up with a sound kit, the window clips, a background
/// and popups on a canvas of their own.
class PopupFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakePersistent();
        kit = engine::GameObject::Create("SoundKit")->AddComponent<BramwickKit::SoundKit>();
        ui->openWindowClip = openClip.get();
        ui->closeWindowClip = closeClip.get();
        popupCanvas = engine::RectTransform::CreateObject("PopupCanvas", ui->transform());
        popupCanvas->AddComponent<engine::Canvas>();
        engine::GameObject* bg = engine::RectTransform::CreateObject("Background", popupCanvas->transform());
        ui->background = bg->AddComponent<engine::ui::Image>();
        bg->SetActive(false);
        Frames(1);
    }

    /// A popup with its canvas group, switched off as the scene leaves it.
    template <class P = PopupUIManagerWindowBase>
    P* MakePopup(const std::string& name) {
        engine::GameObject* go = engine::RectTransform::CreateObject(name, popupCanvas->transform());
        go->AddComponent<engine::CanvasGroup>();
        P* popup = go->AddComponent<P>();
        go->SetActive(false);
        return popup;
    }
    /// A camera with a blur, handed to the controller.
    engine::CameraBlur* MakeBlur(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Camera>();
        auto* blur = go->AddComponent<engine::CameraBlur>();
        blur->SetEnabled(false);
        ui->AddCameraBlur(blur);
        return blur;
    }
    /// Sources of the effects pool now playing `clip`.
    int Playing(const engine::AudioClip* clip) const {
        int n = 0;
        for (const auto& s : kit->sfxChannels)
            if (s && s->clip.get() == clip && s->isPlaying()) ++n;
        return n;
    }
    void StopSounds() {
        for (const auto& s : kit->sfxChannels)
            if (s) s->Stop();
    }
    /// Open (active and faded in), or off.
    static bool Visible(const PopupUIManagerWindowBase* p) {
        return p->gameObject()->activeSelf() && p->canvasGroup && p->canvasGroup->alpha > 0.99f;
    }
    /// Solves the gate's challenge and lets it close and run its action.
    static void PassGate(ParentalGate* gate) {
        ASSERT_TRUE(gate->gameObject()->activeSelf());
        const std::string color = gate->selectedColor();
        for (int i = gate->remainingTaps(); i > 0; --i) {
            gate->OnLockTap(color);
            Frames(10);
        }
        Frames(60);
    }
    /// The addresses opened so far, from the user folder's links.jsonl.
    std::vector<std::string> OpenedLinks() const {
        std::vector<std::string> urls;
        std::istringstream lines(testsupport::ReadFile(data.path / "user" / "links.jsonl"));
        for (std::string line; std::getline(lines, line);) urls.push_back(nlohmann::json::parse(line)["url"]);
        return urls;
    }
    bool BackgroundOn() const { return ui->background->gameObject()->activeSelf(); }

    std::unique_ptr<engine::AudioClip> openClip = engine::AudioClip::Create("Open", 44100, 1, 44100);
    std::unique_ptr<engine::AudioClip> closeClip = engine::AudioClip::Create("Close", 44100, 1, 44100);
    BramwickKit::SoundKit* kit = nullptr;
    engine::GameObject* popupCanvas = nullptr;
};

} // namespace gametest
