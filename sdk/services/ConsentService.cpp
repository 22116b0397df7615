/*
 * Runs consent as a small state machine: an update settles whether consent is required, the load
 * call shows the form if no answer is kept, and a button press records the answer, closes the form
 * and reports to whoever waits. The pending callback formDone doubles as the mark that a form is
 * up, so it must be set while the form waits and empty afterwards. Results go out through a
 * zero-delay timer, which lets a callback call back into the service. Status works from the answer
 * in memory; the file is read at construction and at each successful update.
 */
#include "sdk/services/ConsentService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/services/FrameTimers.h"
#include "sdk/services/KitScreen.h"

#include <nlohmann/json.hpp>

#include <array>

namespace TallowindSDK::services {

namespace ks = kitscreen;

namespace {

constexpr int kFileVersion = 1;
// Lives as long as the program, so the pointer handed to a delayed callback is still valid when
// the timer runs.
const ConsentError kNotUpdated{1, "the consent information was not updated before the form was asked for"};

struct FormTexts {
    std::string_view language, title, body, accept, refuse;
};

// English has to stay first, since TextsFor falls back to entry 0. The texts in each row follow
// the field order of FormTexts.
constexpr std::array<FormTexts, 4> kTexts{{
    {"en", "Your privacy",
     "This game and its advertising partners would like to use data from this device to show you "
     "personalised ads and to measure how they work. Do you agree?",
     "Accept", "Refuse"},
    {"vi", "Quyền riêng tư của bạn",
     "Trò chơi này và các đối tác quảng cáo muốn sử dụng dữ liệu từ thiết bị này để hiển thị quảng cáo "
     "phù hợp với bạn và đo lường hiệu quả của chúng. Bạn có đồng ý không?",
     "Đồng ý", "Từ chối"},
    {"ru", "Ваша конфиденциальность",
     "Эта игра и её рекламные партнёры хотят использовать данные с этого устройства, чтобы показывать "
     "вам персонализированную рекламу и оценивать её эффективность. Вы согласны?",
     "Принять", "Отказаться"},
    {"es", "Tu privacidad",
     "Este juego y sus socios publicitarios quieren usar datos de este dispositivo para mostrarte "
     "anuncios personalizados y medir su eficacia. ¿Estás de acuerdo?",
     "Aceptar", "Rechazar"},
}};

// The match is exact: "vi" finds the Vietnamese texts, while "vi-VN" or "VI" gets English.
const FormTexts& TextsFor(std::string_view language) {
    for (const FormTexts& t : kTexts) {
        if (t.language == language) return t;
    }
    return kTexts[0];
}

}  // namespace

struct ConsentService::Impl {
    std::filesystem::path file;
    std::string region;
    std::string language;
    FrameTimers timers;
    std::optional<bool> answer;  // the kept answer: accepted or refused
    // While this is false, required has no meaning; Status tests this one first.
    bool updated = false;
    bool required = false;
    // Good for one update, which takes it out again.
    std::optional<ConsentError> failNext;
    // Holds the waiting caller, or a chain of them, from the moment the form is asked for until it
    // is answered.
    std::function<void(const ConsentError*)> formDone;
    eng::Ref<eng::GameObject> form;

    void ReadAnswer();
    bool WriteAnswer(bool accepted);
    void ShowForm();
    void HideForm();
    bool Answer(bool accept);
};

// Begins by forgetting the answer in memory, so a missing or unreadable file leaves it empty and
// not at an older value.
void ConsentService::Impl::ReadAnswer() {
    answer.reset();
    const std::optional<std::string> text = eng::FileUtil::ReadFile(file);
    if (!text) return;  // never answered
    // The false turns exceptions off; broken text gives a discarded value, which is tested below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    // Members are looked up only in an object, and the tests below are ordered so that the end
    // iterator is never dereferenced. {"accepted": false} is a valid answer; {}, [] and
    // {"accepted": "yes"} count as unreadable.
    const auto accepted = doc.is_object() ? doc.find("accepted") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || accepted == doc.end() || !accepted->is_boolean()) {
        eng::Log::Warning("consent: the kept answer in {} is unreadable; consent is asked for again", file.string());
        // Kept as found, like the databases, so a later answer never overwrites it.
        std::string movedTo;
        if (eng::FileUtil::MoveAsideCorrupt(file, "consent", movedTo))
            eng::Log::Info("consent: the unreadable answer was moved aside as {}", movedTo);
        return;
    }
    answer = accepted->get<bool>();
}

bool ConsentService::Impl::WriteAnswer(bool accepted) {
    nlohmann::ordered_json doc{{"version", kFileVersion}, {"accepted", accepted}};
    if (!eng::FileUtil::WriteFileAtomic(file, doc.dump(2) + "\n")) {
        eng::Log::Warning("consent: the answer could not be kept in {}; it holds for this launch only", file.string());
        return false;
    }
    return true;
}

// Builds the whole form only when there is none; an existing one is just made active again. Its
// texts are chosen while building, so a later SetLanguage shows in the next form.
void ConsentService::Impl::ShowForm() {
    if (form) {
        form->SetActive(true);
        return;
    }
    const FormTexts& t = TextsFor(language.empty() ? eng::SystemInfo::language() : language);
    const eng::Color ink = ks::Hex("#4A3B52"), softInk = ks::Hex("#7A6A82");
    eng::GameObject* root = ks::MakeCanvasRoot(ConsentService::kFormName, ks::kDialogOrder);
    ks::AddImage(root, "", ks::Hex("#2E2A3A", 0.6f), false);  // the game below waits
    eng::GameObject* card = ks::MakeRect("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 900});
    ks::AddImage(card, "art/ads/ConsentCard");
    // On the card, 920 wide, the shield covers x 94 to 154 and the sparkle 794 to 846. The centred
    // title, 580 wide, runs from 170 to 750 and so stays clear of both.
    ks::AddImage(ks::MakeRect("Shield", card, {0, 1}, {0, 1}, {0, 1}, {94, -86}, {60, 104}), "art/ads/ConsentShield")
        ->SetRaycastTarget(false);
    ks::AddImage(ks::MakeRect("Sparkle", card, {0, 1}, {0, 1}, {0, 1}, {794, -124}, {52, 52}), "art/ads/ConsentSparkle")
        ->SetRaycastTarget(false);
    // Between the shield and the sparkle; a long title takes two lines.
    ks::AddText(ks::MakeRect("Title", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -96}, {580, 140}),
                std::string(t.title), 58, ink, eng::TextAnchor::MiddleCenter, true);
    eng::Text* body = ks::AddText(ks::MakeRect("Body", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -252}, {760, 370}),
                                  std::string(t.body), 38, softInk, eng::TextAnchor::UpperCenter);
    // Lower bound for shrinking the text from 38, so that longer translations have room in the
    // same box.
    body->SetResizeTextMinSize(24);

    auto button = [&](const char* name, std::string_view label, float x, std::string_view art, eng::Color color,
                      bool accept) {
        eng::GameObject* b = ks::MakeRect(name, card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 90}, {380, 130});
        ks::AddImage(b, art);
        ks::AddText(ks::MakeRect("Label", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-100, -40}), std::string(label), 44,
                    color, eng::TextAnchor::MiddleCenter, true);
        auto* tap = b->AddComponent<ks::TapArea>();
        // The handler outlives this function, so it copies accept and the Impl pointer. The
        // enclosing lambda may capture by reference because it is called only below.
        tap->onTap = [this, accept] { Answer(accept); };
    };
    // Offsets of 210 either side with a width of 380 leave a gap of 40: one button spans -400 to
    // -20 from the centre, the other 20 to 400.
    button("Refuse", t.refuse, -210, "art/ads/ButtonSecondary", ink, false);
    button("Accept", t.accept, 210, "art/ads/ButtonPrimary", ks::Hex("#FFFFFF"), true);
    form = root;
}

// The handle is dropped as well as the object, so that the next ShowForm builds a new form.
void ConsentService::Impl::HideForm() {
    if (form) eng::Destroy(form.get());
    form.reset();
}

// The buttons and the public Answer both end here. The first answer wins: a second tap finds
// formDone empty and gets false.
bool ConsentService::Impl::Answer(bool accept) {
    if (!formDone) return false;
    eng::Log::Info("consent: the player {}", accept ? "accepted" : "refused");
    // Set in memory before the write, whose result is not needed here: a failed write is logged
    // and the answer still counts.
    answer = accept;
    WriteAnswer(accept);
    HideForm();
    auto done = std::move(formDone);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly; the
    // tests of formDone depend on it.
    formDone = nullptr;
    timers.After(0, [done] { done(nullptr); });
    return true;
}

// Reads the kept answer at once, so Status can say Obtained before the first update.
ConsentService::ConsentService(std::filesystem::path answerFile, std::string region) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(answerFile);
    impl_->region = std::move(region);
    impl_->ReadAnswer();
}

ConsentService::~ConsentService() = default;

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                              std::function<void(const ConsentError*)> done) {
    // A planned failure returns early and leaves updated, required and the answer as they were.
    if (impl_->failNext) {
        const ConsentError error = *impl_->failNext;
        impl_->failNext.reset();
        eng::Log::Info("consent: the information update fails ({})", error.message);
        // The callback owns a copy of the error, because failNext is already empty when it runs.
        // The pointer it passes on is good only during the call.
        impl_->timers.After(0, [done, error] {
            if (done) done(&error);
        });
        return;
    }
    // The region decides unless a debug geography other than Disabled is given: region "EEA" with
    // NotEEA makes consent not required.
    bool eea = impl_->region == "EEA";
    if (params.debugGeography && *params.debugGeography != DebugGeography::Disabled) {
        eea = *params.debugGeography == DebugGeography::EEA;
        eng::Log::Info("consent: debug geography {} ({} test devices)", eea ? "EEA" : "not EEA",
                       params.testDeviceHashedIds.size());
    }
    impl_->ReadAnswer();  // another launch may have answered
    impl_->required = eea;
    impl_->updated = true;
    eng::Log::Info("consent: {}", !eea ? "not required here" : impl_->answer ? "answered before" : "required");
    impl_->timers.After(0, [done] {
        if (done) done(nullptr);
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(std::function<void(const ConsentError*)> done) {
    // An empty callback is replaced by one that does nothing, since an empty formDone would mean
    // that no form is up and the buttons would have no effect.
    if (!done) done = [](const ConsentError*) {};
    if (!impl_->updated) {
        impl_->timers.After(0, [done] { done(&kNotUpdated); });
        return;
    }
    if (impl_->formDone) {  // already up: the new caller waits for the same answer
        // Callers are chained in the order they asked; a third one wraps the first two.
        auto first = std::move(impl_->formDone);
        impl_->formDone = [first, done](const ConsentError* e) {
            first(e);
            done(e);
        };
        return;
    }
    // A refusal also counts as Obtained, so a player who refused is not asked again until Reset.
    if (Status() != ConsentStatus::Required) {
        impl_->timers.After(0, [done] { done(nullptr); });
        return;
    }
    impl_->formDone = std::move(done);
    impl_->ShowForm();
}

// Before an update, a kept answer gives Obtained and a missing one Unknown. After it the region
// comes first: where consent is not required, even a kept refusal reads NotRequired.
ConsentStatus ConsentService::Status() const {
    if (!impl_->updated) return impl_->answer ? ConsentStatus::Obtained : ConsentStatus::Unknown;
    if (!impl_->required) return ConsentStatus::NotRequired;
    return impl_->answer ? ConsentStatus::Obtained : ConsentStatus::Required;
}

bool ConsentService::CanRequestAds() const {
    switch (Status()) {
        case ConsentStatus::NotRequired: return true;
        // Obtained means answered, not agreed, so the answer itself decides here.
        case ConsentStatus::Obtained: return impl_->answer.value_or(false);
        default: return false;
    }
}

bool ConsentService::IsFormShowing() const {
    return static_cast<bool>(impl_->form) && impl_->form->activeInHierarchy();
}

bool ConsentService::Answer(bool accept) { return impl_->Answer(accept); }

// A file that does not exist is no error for remove, so only real failures are logged. With
// updated cleared, Status reads Unknown and the form cannot be shown until the next update.
void ConsentService::Reset() {
    std::error_code ec;
    std::filesystem::remove(impl_->file, ec);
    if (ec) eng::Log::Warning("consent: {} could not be removed: {}", impl_->file.string(), ec.message());
    impl_->answer.reset();
    impl_->updated = false;
    eng::Log::Info("consent: the kept answer was forgotten");
}

// Takes effect at the next update; required is not worked out again here.
void ConsentService::SetRegion(std::string region) { impl_->region = std::move(region); }
const std::string& ConsentService::Region() const { return impl_->region; }
void ConsentService::SetLanguage(std::string code) { impl_->language = std::move(code); }

void ConsentService::FailNextUpdate(ConsentError error) { impl_->failNext = std::move(error); }

}  // namespace TallowindSDK::services
