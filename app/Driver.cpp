#include "app/Driver.h"

#include "app/GameApp.h"
#include "app/ObjectPath.h"
#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderPipeline.h"
#include "sdk/KitStartup.h"
#include "sdk/services/KitServices.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

json Ok() { return json{{"ok", true}}; }
json Fail(std::string error) { return json{{"ok", false}, {"error", std::move(error)}}; }

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool ToFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ToDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The rest of the line after the first n words, for values with spaces.
std::string Tail(const std::string& line, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string{} : line.substr(pos);
}

constexpr int kDragFrames = 12;

}  // namespace

Driver::Driver(GameApp& app) : app_(app) {}

void Driver::Frames(int n) {
    for (int i = 0; i < n && !app_.engine().quitRequested(); ++i) app_.Frame();
    started_ = true;
}

json Driver::Step(double seconds) {
    const double dt = app_.options().fixedDt.value_or(1.0 / 60.0);
    Frames(std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-9))));
    const auto& t = app_.engine().time();
    return json{{"ok", true}, {"time", t.time}, {"unscaledTime", t.unscaledTime}, {"frame", t.frameCount}};
}

json Driver::Pointer(const std::string& kind, float x, float y) {
    eng::PointerEvent e;
    e.type = kind == "down" ? eng::PointerEvent::Down : kind == "up" ? eng::PointerEvent::Up : eng::PointerEvent::Move;
    e.screenPos = {x, y};
    app_.engine().Service<eng::InputSystem>().InjectPointer(e);
    return Ok();
}

json Driver::Tap(float x, float y) {
    Pointer("down", x, y);
    Frames(1);
    Pointer("up", x, y);
    return Step(0);
}

json Driver::Find(const std::string& path) {
    std::string error;
    eng::GameObject* go = ObjectPath::Resolve(path, &error);
    if (!go) return Fail(error);
    const eng::Vector3 w = go->transform()->position();
    json components = json::array();
    for (const auto& c : go->components()) {
        if (!c->IsDestroyed()) components.push_back(std::string(c->TypeName()));
    }
    json out{{"ok", true},
             {"name", go->name()},
             {"active", go->activeInHierarchy()},
             {"activeSelf", go->activeSelf()},
             {"layer", go->layer()},
             {"world", {w.x, w.y, w.z}},
             {"components", components}};
    if (auto s = ScreenPoint::Of(*go)) out["screen"] = {s->x, s->y};
    else out["screen"] = nullptr;
    return out;
}

json Driver::Drag(const std::string& from, const std::string& to) {
    std::string error;
    eng::GameObject* a = ObjectPath::Resolve(from, &error);
    if (!a) return Fail(error);
    eng::GameObject* b = ObjectPath::Resolve(to, &error);
    if (!b) return Fail(error);
    auto p = ScreenPoint::Of(*a);
    auto q = ScreenPoint::Of(*b);
    if (!p || !q) return Fail("no camera shows " + std::string(!p ? from : to));
    Pointer("down", p->x, p->y);
    Frames(1);
    for (int i = 1; i <= kDragFrames; ++i) {
        const float t = static_cast<float>(i) / kDragFrames;
        Pointer("move", p->x + (q->x - p->x) * t, p->y + (q->y - p->y) * t);
        Frames(1);
    }
    Pointer("up", q->x, q->y);
    return Step(0);
}

json Driver::Click(const std::string& path) {
    std::string error;
    eng::GameObject* go = ObjectPath::Resolve(path, &error);
    if (!go) return Fail(error);
    if (!go->activeInHierarchy()) return Fail(path + " is not active");
    auto s = ScreenPoint::Of(*go);
    if (!s) return Fail("no camera or canvas shows " + path);
    return Tap(s->x, s->y);
}

json Driver::SetPref(const std::string& key, const std::string& value) {
    int i = 0;
    const bool ok = ToInt(value, i) ? app_.prefs().SetInt(key, i) : app_.prefs().SetString(key, value);
    return ok ? Ok() : Fail("the preference store refused the write");
}

json Driver::Screenshot(const std::string& file) {
    if (file.empty()) return Fail("screenshot needs a file name");
    const eng::PixelImage image = app_.engine().Service<eng::RenderPipeline>().CaptureScreen();
    if (image.width() == 0) return Fail("nothing to capture: no graphics device");
    if (!image.SavePNG(file)) return Fail("could not write " + file);
    return json{{"ok", true}, {"file", file}, {"width", image.width()}, {"height", image.height()}};
}

// What the local ad network and the consent service have on screen.
json Driver::Ads() {
    TallowindSDK::services::KitServices* kit = TallowindSDK::KitStartup::Services();
    TallowindSDK::services::AdNetwork* network = kit ? kit->adNetwork() : nullptr;
    if (!network) return Fail("the ad network is not running");
    using TallowindSDK::services::AdFormat;
    json out{{"ok", true}};
    if (auto format = network->FullScreenFormat()) {
        out["fullScreen"] = {{"format", std::string(TallowindSDK::services::AdFormatName(*format))},
                             {"unit", network->FullScreenUnit()},
                             {"secondsLeft", network->RewardedSecondsLeft()}};
    } else {
        out["fullScreen"] = nullptr;
    }
    bool banner = false, mrec = false;
    json views = json::array();
    for (const auto& v : network->Views()) {
        (v.format == AdFormat::MRec ? mrec : banner) |= v.visible;
        views.push_back({{"unit", v.unit},
                         {"format", std::string(TallowindSDK::services::AdFormatName(v.format))},
                         {"visible", v.visible},
                         {"x", v.x},
                         {"y", v.y},
                         {"width", v.width},
                         {"height", v.height}});
    }
    out["bannerVisible"] = banner;
    out["mrecVisible"] = mrec;
    out["views"] = views;
    if (auto* consent = kit->consent()) {
        static constexpr const char* kStatus[] = {"Unknown", "NotRequired", "Required", "Obtained"};
        out["consent"] = {{"formShowing", consent->IsFormShowing()},
                          {"status", kStatus[static_cast<int>(consent->Status())]},
                          {"canRequestAds", consent->CanRequestAds()}};
    }
    return out;
}

json Driver::Handle(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return Fail("empty command");
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) { return w.size() == n + 1; };
    float x = 0, y = 0;

    if (cmd == "step") {
        double s = 0;
        if (!need(1) || !ToDouble(w[1], s) || s < 0 || s > 3600) return Fail("usage: step SECONDS");
        return Step(s);
    }
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
        if (!need(2) || !ToFloat(w[1], x) || !ToFloat(w[2], y)) return Fail("usage: " + cmd + " X Y");
        return cmd == "tap" ? Tap(x, y) : Pointer(cmd, x, y);
    }
    if (cmd == "tap-object") {
        if (!need(1)) return Fail("usage: tap-object PATH");
        std::string error;
        eng::GameObject* go = ObjectPath::Resolve(w[1], &error);
        if (!go) return Fail(error);
        auto s = ScreenPoint::Of(*go);
        if (!s) return Fail("no camera shows " + w[1]);
        return Tap(s->x, s->y);
    }
    if (cmd == "drag-object") {
        if (!need(2)) return Fail("usage: drag-object FROM TO");
        return Drag(w[1], w[2]);
    }
    if (cmd == "click") {
        if (!need(1)) return Fail("usage: click PATH");
        return Click(w[1]);
    }
    if (cmd == "find") {
        if (!need(1)) return Fail("usage: find PATH");
        return Find(w[1]);
    }
    if (cmd == "prefs") return json{{"ok", true}, {"prefs", app_.prefs().ToJson()}};
    if (cmd == "set-pref") {
        if (w.size() < 3) return Fail("usage: set-pref KEY VALUE");
        return SetPref(w[1], Tail(line, 2));
    }
    if (cmd == "ads") return Ads();
    if (cmd == "events") return json{{"ok", true}, {"events", TallowindSDK::KitStartup::EventsJson()}};
    if (cmd == "log") {
        int n = 0;
        if (!need(1) || !ToInt(w[1], n) || n < 0) return Fail("usage: log N");
        return json{{"ok", true}, {"lines", eng::Log::Recent(static_cast<std::size_t>(n))}};
    }
    if (cmd == "screenshot") {
        if (!need(1)) return Fail("usage: screenshot FILE");
        return Screenshot(w[1]);
    }
    if (cmd == "quit") {
        quit_ = true;
        return Ok();
    }
    return Fail("unknown command '" + cmd + "'");
}

int Driver::Run(std::istream& in, std::ostream& out) {
    for (std::string line; !quit_ && std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        json answer;
        try {
            answer = Handle(line);
        } catch (const std::exception& e) {
            answer = Fail(std::string("internal error: ") + e.what());
        }
        out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
        if (app_.engine().quitRequested()) break;
    }
    return 0;
}
