#include "minigame/MiniGameInstantiator.h"

#include "minigame/Wheel.h"
#include "minigame/WheelTemplate.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "player/SlotPlayer.h"
#include "slot/SlotEvents.h"
#include "slot/SpinRecall.h"

namespace ZorvanFW {

using Zorvan::SimpleTween;

void MiniGameInstantiator::CancelPending() {
    // Cancelled tweens never call back, so neither the pop-up, nor the start, of an earlier
    // launch can reach the wheel that replaces it.
    if (popUpTween_) SimpleTween::Cancel(engine(), popUpTween_, false);
    if (startTween_) SimpleTween::Cancel(engine(), startTween_, false);
    popUpTween_ = startTween_ = 0;
}

void MiniGameInstantiator::Create(bool autoStart) {
    const Goldrift::SceneObject* templ = fortuneWheelTemplate.Get();
    if (!templ) return;
    CancelPending();
    if (Goldrift::SceneObject* old = miniGame_.Get()) engine().DestroyImmediate(old);

    const int launch = ++launch_;
    spinStarted_ = paid_ = false;
    Goldrift::SceneObject& wheel = engine().Instantiate(*templ, &sceneObject());
    wheel.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    wheel.transform().SetLocalScale(glm::vec3(0.0f));
    miniGame_ = wheel.Handle();

    const Goldrift::Handle<MiniGameInstantiator> self(this);
    if (auto* controller = wheel.GetComponent<WheelController>()) {
        if (clipSource)
            if (const WheelClips clips = clipSource(); clips.Any()) controller->ApplyClips(clips);
        if (SpinButton* button = controller->spinButton.Get()) {
            // The wheel's own button starts this launch's paid spin, never an unpaid one.
            button->clickEvent.RemoveAllListeners();
            button->clickEvent.AddListener([self, launch] {
                if (MiniGameInstantiator* m = self.Get()) m->StartPaidSpin(launch);
            });
        }
    }
    const Goldrift::ObjectHandle shown = miniGame_;
    popUpTween_ = SimpleTween::Value(sceneObject(), 0.0f, 1.0f, kPopUpTime)
                      .SetEase(ease)
                      .SetOnUpdate([shown](float v) {
                          if (Goldrift::SceneObject* w = shown.Get()) w->transform().SetLocalScale(glm::vec3(v));
                      })
                      .ID();
    startTween_ = SimpleTween::Value(sceneObject(), 0.0f, 1.0f, kStartDelay)
                      .AddCompleteCallBack([self, launch, autoStart] {
                          MiniGameInstantiator* m = self.Get();
                          if (m && autoStart) m->StartPaidSpin(launch);
                      })
                      .ID();
}

void MiniGameInstantiator::StartPaidSpin(int launch) {
    Goldrift::SceneObject* wheel = miniGame_.Get();
    if (launch != launch_ || spinStarted_ || !wheel) return;
    auto* controller = wheel->GetComponent<WheelController>();
    if (!controller) return;
    spinStarted_ = true;
    // The outcome is on disk before the wheel turns: a run cut short from here on is paid
    // this very prize at the next start.
    const int sector = controller->DrawnSector();
    const bool valid = sector >= 0 && sector < static_cast<int>(controller->sectors.size());
    const Sector* drawn = valid ? controller->sectors[size_t(sector)].Get() : nullptr;
    if (Zorvan::SlotPlayer* player = Zorvan::SlotPlayer::Instance(engine()))
        if (Goldrift::IPrefs* store = player->SaveStore()) {
            Zorvan::PendingWheel record = Zorvan::StoredWheel(*store).value_or(Zorvan::PendingWheel{});
            record.sector = sector;
            record.coins = drawn ? drawn->Coins() : 0;
            player->Atomically([&] { store->SetString(Zorvan::PendingWheel::kKey, record.ToText()); });
        }
    const Goldrift::Handle<MiniGameInstantiator> self(this);
    controller->StartSpin([self, launch](int coins, bool) {
        if (MiniGameInstantiator* m = self.Get()) m->Payout(launch, coins);
    });
}

void MiniGameInstantiator::Payout(int launch, int coins) {
    Goldrift::SceneObject* wheel = miniGame_.Get();
    if (launch != launch_ || paid_ || !wheel) return;
    paid_ = true;
    // The prize and the end of the record are one durable step.
    if (Zorvan::SlotPlayer* player = Zorvan::SlotPlayer::Instance(engine()))
        player->Atomically([&] {
            player->AddCoins(coins);
            if (Goldrift::IPrefs* store = player->SaveStore()) store->DeleteKey(Zorvan::PendingWheel::kKey);
        });
    if (Zorvan::SlotEvents* events = Zorvan::SlotEvents::Instance(engine())) events->MiniGamePaid(coins);
    if (auto* controller = wheel->GetComponent<WheelController>()) {
        // Paid: the wheel only shows its result now; neither its button nor the hint invite
        // another spin.
        if (SpinButton* button = controller->spinButton.Get()) button->interactable = false;
        if (ArrowBeviour* arrow = controller->arrowBeviour.Get()) {
            arrow->showArrow = false;
            arrow->CancelTween();
        }
    }
    ShowPrize(*wheel, coins);
    engine().Destroy(wheel, kResultTime);
}

} // namespace ZorvanFW
