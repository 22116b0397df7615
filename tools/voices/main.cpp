// record-voice: speaks story lines with the game's own voice settings into the Ogg clips the
// content names, and tells which clips no longer speak their text. See
// content/sounds/narration/README.md.
#include "engine/audio/VoiceSettings.h"
#include "engine/audio/VoiceSynth.h"
#include "tools/voices/OggWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Language ids of the game, in order.
const char* const kLanguages[] = {"en", "vi", "ru", "es"};
// Not part of the VOICE tag that TagsOf builds, so after a change here existing clips still count
// as current until they are recorded with --force.
constexpr float kQuality = 0.25f;

// One sound to speak. The jobs only collect these; Record turns them into files after all
// arguments have been read.
struct Clip {
    std::string text;
    std::string language;
    std::string variant;
    std::string resource;  // content path without extension
};

struct Options {
    fs::path content = "content";
    bool check = false;
    bool force = false;
};

void Usage() {
    std::fputs(
        "usage: record-voice [--content DIR] [--check] [--force] JOB...\n"
        "jobs:\n"
        "  --line PATH VARIANT      every language of a bubble line (LocalizeSO), e.g.\n"
        "                           BoxChatLocalizeData/Story/Story03/Story01 f5\n"
        "  --diary PATH VARIANT     the narration page of a story, e.g. Stories/Story3 f2\n"
        "  --battle PATH VARIANT    every language of a battle line (BattleDialogSO), e.g.\n"
        "                           BattleDialog/Player1 f2\n"
        "  --text TEXT LANG VARIANT OUT   one clip (OUT: content path without .ogg)\n"
        "  --manifest FILE          jobs from a file, one a line: line|diary|battle PATH VARIANT\n"
        "Clips that already speak their text with these settings are kept unless --force.\n"
        "--check records nothing and exits 1 when a clip is missing or out of date.\n",
        stderr);
}

// A content path from the content files: relative, inside the content folder, no tricks.
std::optional<fs::path> ContentFile(const Options& opt, const std::string& resource, const char* ext) {
    const fs::path rel(resource);
    // A root name is tested apart from is_absolute because a Windows path such as "C:voice" has a
    // drive and is still relative.
    if (resource.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Parts are compared whole: "a/../b" is refused, while a name such as "a..b" passes.
    for (const auto& part : rel) {
        if (part == ".." || part == ".") return std::nullopt;
    }
    // The extension is appended as text, not put in with replace_extension, so a dot in the name
    // survives: "Story.1" becomes "Story.1.ogg".
    return opt.content / (resource + ext);
}

std::optional<json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "record-voice: cannot read %s\n", file.string().c_str());
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches together with arrays and plain values.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "record-voice: %s is not a JSON object\n", file.string().c_str());
        return std::nullopt;
    }
    return doc;
}

// The JSON of a content record at a content path.
std::optional<json> ReadRecord(const Options& opt, const std::string& path) {
    const auto file = ContentFile(opt, path, ".json");
    if (!file) return std::nullopt;
    return ReadJson(*file);
}

// Adds one clip per language of a bubble line. The entry's position alone decides its language:
// entry 0 is en, entry 3 is es. On a bad entry the clips already added stay in out, and main still
// records them while the run ends with 1.
bool LineClips(const Options& opt, const std::string& path, const std::string& variant, std::vector<Clip>& out) {
    const auto doc = ReadRecord(opt, path);
    if (!doc) return false;
    const json entries = doc->value("_listLocalizeInfo", json::array());
    if (!entries.is_array() || entries.size() != std::size(kLanguages)) {
        std::fprintf(stderr, "record-voice: %s needs one entry per language (%zu)\n", path.c_str(),
                     std::size(kLanguages));
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        // The json() default hands back the raw value, or null when the key is absent, so its type
        // can be tested; a string default would throw on a value of another type.
        if (!e.is_object() || !e.value("TextData", json()).is_string() || !e.value("AudioData", json()).is_string()) {
            std::fprintf(stderr, "record-voice: %s entry %zu has no TextData and AudioData\n", path.c_str(), i);
            return false;
        }
        out.push_back({e["TextData"].get<std::string>(), kLanguages[i], variant, e["AudioData"].get<std::string>()});
    }
    return true;
}

// A battle line (BattleDialogSO): a text and a voice path per language.
bool BattleClips(const Options& opt, const std::string& path, const std::string& variant, std::vector<Clip>& out) {
    const auto doc = ReadRecord(opt, path);
    if (!doc) return false;
    const json texts = doc->value("_textData", json::array());
    const json audio = doc->value("_audioClipData", json::array());
    // Text and voice path are paired by index, so both arrays must have the length of kLanguages
    // before the loop may index them.
    if (!texts.is_array() || !audio.is_array() || texts.size() != std::size(kLanguages) ||
        audio.size() != texts.size()) {
        std::fprintf(stderr, "record-voice: %s needs a text and a voice per language (%zu)\n", path.c_str(),
                     std::size(kLanguages));
        return false;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].is_string() || !audio[i].is_string() || texts[i].get<std::string>().empty()) {
            std::fprintf(stderr, "record-voice: %s language %zu has no text or voice path\n", path.c_str(), i);
            return false;
        }
        out.push_back({texts[i].get<std::string>(), kLanguages[i], variant, audio[i].get<std::string>()});
    }
    return true;
}

// Every object of the prefab tree, depth first.
void Walk(const json& node, const std::function<void(const json&)>& visit) {
    if (node.is_object()) {
        // The object is visited before its members, so a caller that overwrites a result keeps the
        // last match in this order.
        visit(node);
        for (const auto& [key, value] : node.items()) Walk(value, visit);
    } else if (node.is_array()) {
        for (const json& v : node) Walk(v, visit);
    }
}

// The page's lines of one holder joined by spaces, as the narrator reads them.
std::string HolderText(const json& holder) {
    std::string text;
    for (const json& line : holder.value("children", json::array())) {
        // Only direct children count, and a line without an "active" key is taken as active.
        if (!line.is_object() || !line.value("active", true)) continue;
        for (const json& c : line.value("components", json::array())) {
            if (c.is_object() && c.value("type", "") == "Text" && c.value("_text", json()).is_string()) {
                const std::string s = c["_text"].get<std::string>();
                // Skipped before the space is added, so "Once", "" and "upon" give "Once upon"
                // with a single space.
                if (s.empty()) continue;
                if (!text.empty()) text += ' ';
                text += s;
            }
        }
    }
    return text;
}

// Adds one clip per language of a story's narration page. The page names its text holders only by
// id, so one walk over the tree collects the objects by id and finds the page, and the holders are
// looked up afterwards. That way a holder may stand before or after the page in the file.
bool DiaryClips(const Options& opt, const std::string& path, const std::string& variant, std::vector<Clip>& out) {
    const auto doc = ReadRecord(opt, path);
    if (!doc) return false;
    // These pointers, and page, point into doc, which must stay alive and unchanged until the last
    // clip is built.
    std::map<std::string, const json*> byId;
    const json* page = nullptr;
    Walk(*doc, [&](const json& obj) {
        if (obj.contains("id") && obj["id"].is_string() && obj.contains("name"))
            byId[obj["id"].get<std::string>()] = &obj;
        // The default is json() and not a string, so an object whose "type" is not a string simply
        // compares unequal instead of throwing.
        if (obj.value("type", json()) == "DiaryPage" && obj.contains("_audioData")) page = &obj;
    });
    if (!page) {
        std::fprintf(stderr, "record-voice: %s has no narration page\n", path.c_str());
        return false;
    }
    const json audio = page->value("_audioData", json::array());
    const json holders = page->value("_diaryTextDataHolder", json::array());
    if (!audio.is_array() || !holders.is_array() || audio.size() != std::size(kLanguages) ||
        holders.size() != audio.size()) {
        std::fprintf(stderr, "record-voice: %s needs a voice and a holder per language\n", path.c_str());
        return false;
    }
    for (std::size_t i = 0; i < audio.size(); ++i) {
        // A holder that is not an object yields an empty ref, which normally has no entry in byId
        // and is then reported below.
        const std::string ref = holders[i].is_object() ? holders[i].value("ref", "") : "";
        const auto holder = byId.find(ref);
        if (!audio[i].is_string() || holder == byId.end()) {
            std::fprintf(stderr, "record-voice: %s language %zu has no voice path or holder\n", path.c_str(), i);
            return false;
        }
        const std::string text = HolderText(*holder->second);
        if (text.empty()) {
            std::fprintf(stderr, "record-voice: %s language %zu has no narration\n", path.c_str(), i);
            return false;
        }
        out.push_back({text, kLanguages[i], variant, audio[i].get<std::string>()});
    }
    return true;
}

// Used both for the tags and for the rendering, so the settings written into a clip are the ones
// it was spoken with.
eng::VoiceSettings SettingsOf(const Clip& clip) {
    eng::VoiceSettings s;  // the game's calm defaults
    s.variant = clip.variant;
    return s;
}

// The fingerprint of a clip, written into the file and compared on later runs. VOICE begins like
// "vi+f2", followed by rate, pitch, range and peak; changing the order, the spacing or a default
// makes every clip recorded before count as out of date.
voices::Tags TagsOf(const Clip& clip) {
    const eng::VoiceSettings s = SettingsOf(clip);
    std::ostringstream voice;
    voice << clip.language << '+' << s.variant << ' ' << s.rate << ' ' << s.pitch << ' ' << s.range << ' ' << s.peak;
    return {{"TEXT", clip.text}, {"VOICE", voice.str()}, {"LANGUAGE", clip.language}};
}

// Missing, unreadable, or made for another text or voice.
bool IsStale(const fs::path& file, const voices::Tags& want) {
    const auto tags = voices::ReadOggTags(file);
    if (!tags) return true;
    // Only the wanted tags are compared, so extra ones in the file, such as ENCODER, do not make
    // it stale.
    for (const auto& [key, value] : want) {
        const auto it = tags->find(key);
        if (it == tags->end() || it->second != value) return true;
    }
    return false;
}

// Brings one clip up to date, or with --check only counts it. False means a failure; a stale clip
// found by --check returns true and is reported through stale, which recording never raises.
bool Record(const Options& opt, const Clip& clip, int& stale) {
    const auto file = ContentFile(opt, clip.resource, ".ogg");
    if (!file) {
        std::fprintf(stderr, "record-voice: '%s' is not a content path\n", clip.resource.c_str());
        return false;
    }
    const voices::Tags tags = TagsOf(clip);
    // --force skips the comparison, so together with --check it lists every clip with a valid path
    // as out of date.
    if (!opt.force && !IsStale(*file, tags)) return true;
    if (opt.check) {
        ++stale;
        std::printf("out of date: %s (\"%s\")\n", clip.resource.c_str(), clip.text.c_str());
        return true;
    }
    std::string error;
    const auto pcm = eng::VoiceSynth::Render(clip.text, clip.language, SettingsOf(clip), error);
    // The buffer is dereferenced only once it is known to exist, and error holds the reason of
    // whichever step failed.
    if (!pcm || !voices::WriteOgg(*pcm, kQuality, tags, *file, error)) {
        std::fprintf(stderr, "record-voice: %s: %s\n", clip.resource.c_str(), error.c_str());
        return false;
    }
    std::printf("recorded %s (%.2f s)\n", clip.resource.c_str(), pcm->seconds());
    return true;
}

// Picks the reader by the bare word, which a manifest line gives directly and main gets by cutting
// the dashes off the option. One-off texts have no kind here, so a manifest cannot hold them.
bool Job(const Options& opt, const std::string& kind, const std::string& path, const std::string& variant,
         std::vector<Clip>& clips) {
    if (kind == "line") return LineClips(opt, path, variant, clips);
    if (kind == "diary") return DiaryClips(opt, path, variant, clips);
    if (kind == "battle") return BattleClips(opt, path, variant, clips);
    std::fprintf(stderr, "record-voice: unknown job '%s'\n", kind.c_str());
    return false;
}

bool Manifest(const Options& opt, const fs::path& file, std::vector<Clip>& clips) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "record-voice: cannot read %s\n", file.string().c_str());
        return false;
    }
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind, path, variant, extra;
        // Blank lines and lines whose first word starts with # are skipped, but still counted, so
        // the number in a message matches the file.
        if (!(words >> kind) || kind[0] == '#') continue;
        // Exactly three words are wanted. Words split at white space, so a path with a space in it
        // ends up here as an extra word.
        if (!(words >> path >> variant) || (words >> extra)) {
            std::fprintf(stderr, "record-voice: %s:%d: expected 'line|diary|battle PATH VARIANT'\n",
                         file.string().c_str(), number);
            ok = false;
            continue;
        }
        // &= always evaluates the call, so one bad line does not keep the later ones from being
        // read.
        ok &= Job(opt, kind, path, variant, clips);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::vector<Clip> clips;
    bool ok = true;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // True when n values follow argument i. With three arguments and i = 0, two values fit (2 < 3)
    // and three do not.
    auto need = [&](std::size_t i, std::size_t n) {
        if (i + n < args.size()) return true;
        std::fprintf(stderr, "record-voice: %s needs %zu value(s)\n", args[i].c_str(), n);
        return false;
    };
    // Options first, so jobs read from the right content folder.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The value is stepped over here and again in the second loop, so a folder name is not
        // taken for an option or a job.
        if (args[i] == "--content" && need(i, 1))
            opt.content = args[++i];
        else if (args[i] == "--check")
            opt.check = true;
        else if (args[i] == "--force")
            opt.force = true;
    }
    bool anyJob = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--content")
            ++i;
        else if (a == "--check" || a == "--force")
            continue;
        else if ((a == "--line" || a == "--diary" || a == "--battle") && need(i, 2)) {
            // Cutting two characters turns "--line" into the kind "line". A failed job clears ok,
            // but the arguments after it are still read.
            ok &= Job(opt, a.substr(2), args[i + 1], args[i + 2], clips);
            i += 2;
            anyJob = true;
        } else if (a == "--text" && need(i, 4)) {
            clips.push_back({args[i + 1], args[i + 2], args[i + 3], args[i + 4]});
            i += 4;
            anyJob = true;
        } else if (a == "--manifest" && need(i, 1)) {
            ok &= Manifest(opt, args[++i], clips);
            anyJob = true;
        } else {
            Usage();
            return 2;
        }
    }
    if (!anyJob) {
        Usage();
        return 2;
    }
    int stale = 0;
    // Recording starts only when all arguments have been accepted, so a usage error leaves the
    // content untouched. A clip that fails does not stop the ones after it.
    for (const Clip& clip : clips) ok &= Record(opt, clip, stale);
    if (opt.check && stale > 0) std::printf("%d clip(s) to record again\n", stale);
    // 0 means that every job and clip went well and --check found nothing stale; usage errors have
    // already returned 2.
    return ok && stale == 0 ? 0 : 1;
}
