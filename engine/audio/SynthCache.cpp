/*
 * Keeps rendered sounds as files, each a fixed header followed by raw float samples and named by a
 * hash. Read and Peek accept a file only if its header fits the key, the version and the file's
 * length, and Read also checks the checksum. Prepare fills the cache early: short sounds on the
 * calling thread, long ones on threads tracked in one mutex-guarded map. Render waits for such a
 * job, then reads its file, or renders the sound itself and returns it even if storing it fails.
 */
#include "engine/audio/SynthCache.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRenderer.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

namespace {

constexpr char kMagic[8] = {'W', 'T', 'S', 'Y', 'N', 'T', 'H', '\n'};

// Copied to and from the file as raw memory, so the order and size of the fields are the file
// format, in the machine's own byte order. The sizes add up to 48 bytes; reserved fills the gap
// that would otherwise be padding before frames.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t channels;
    std::uint64_t key;
    std::uint32_t sampleRate;
    std::uint32_t reserved;
    std::uint64_t frames;
    std::uint64_t checksum;  // of the sample bytes
};

std::uint64_t Checksum(const float* samples, std::size_t count) {
    return Fnv1a(std::string_view(reinterpret_cast<const char*>(samples), count * sizeof(float)));
}

// Renderings running on threads of their own, by key.
struct Ahead {
    std::mutex mutex;
    // Finished jobs stay listed until FinishRenderingAhead empties the map, so finding a key does
    // not mean its job still runs.
    std::map<std::uint64_t, std::shared_future<void>> running;
};

Ahead& A() {
    // C++ runs this initialisation once even when several threads arrive together.
    static Ahead ahead;
    return ahead;
}

// Waits for the rendering of `key` when one is running.
void WaitForAhead(std::uint64_t key) {
    std::shared_future<void> job;
    {
        std::lock_guard lock(A().mutex);
        // Copying the shared future lets the wait below happen without the lock; holding it would
        // stall every other user of the map for a whole rendering.
        if (auto it = A().running.find(key); it != A().running.end()) job = it->second;
    }
    if (job.valid()) job.wait();
}

}  // namespace

std::uint64_t SynthCache::KeyOf(std::string_view descriptionText, std::uint32_t version) {
    // The hash of the version feeds the hash of the text, so a new version gives new file names
    // for unchanged descriptions.
    return Fnv1a(descriptionText, Fnv1a(fmt::format("synth-{}\n", version)));
}

std::filesystem::path SynthCache::PathOf(std::uint64_t key) {
    // The key is padded to 16 hex digits: 255 becomes sounds/00000000000000ff.pcm. The callers
    // that read or write take an empty path to mean there is no cache file.
    return DataFolder::Resolve(fmt::format("sounds/{:016x}.pcm", key));
}

std::optional<PcmBuffer> SynthCache::Read(std::uint64_t key, std::uint32_t version) {
    const std::filesystem::path file = PathOf(key);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
    const std::optional<std::string> bytes = FileUtil::ReadFile(file);
    const char* why = nullptr;
    Header h{};
    if (!bytes || bytes->size() < sizeof(Header)) {
        why = "too short";
    } else {
        // Copied rather than cast, because the string's bytes need not be aligned for a Header.
        std::memcpy(&h, bytes->data(), sizeof(Header));
        if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0)
            why = "not a sound cache file";
        else if (h.version != version || h.key != key)
            why = "of another synthesizer version or description";
        else if (h.channels < 1 || h.channels > 2 || h.sampleRate == 0 ||
                 bytes->size() != sizeof(Header) + h.frames * h.channels * sizeof(float))
            why = "of the wrong length";
    }
    if (!why) {
        PcmBuffer pcm;
        pcm.channels = static_cast<int>(h.channels);
        pcm.sampleRate = static_cast<int>(h.sampleRate);
        pcm.samples.resize(static_cast<std::size_t>(h.frames * h.channels));
        std::memcpy(pcm.samples.data(), bytes->data() + sizeof(Header), pcm.samples.size() * sizeof(float));
        if (Checksum(pcm.samples.data(), pcm.samples.size()) == h.checksum) return pcm;
        why = "damaged (its checksum does not match)";
    }
    Log::Warning("audio: the cached sound {} is {}; rendering it again", file.string(), why);
    return std::nullopt;
}

// Reads 48 bytes however long the sound is, and logs nothing when it turns a file down. The length
// must match exactly: 100 stereo frames need 48 + 100 * 2 * 4 = 848 bytes.
std::optional<SynthCache::Shape> SynthCache::Peek(std::uint64_t key, std::uint32_t version) {
    const std::filesystem::path file = PathOf(key);
    std::error_code ec;
    const auto size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
    if (ec || size < sizeof(Header)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof(Header))) return std::nullopt;
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0 || h.version != version || h.key != key || h.channels < 1 ||
        h.channels > 2 || h.sampleRate == 0 || size != sizeof(Header) + h.frames * h.channels * sizeof(float))
        return std::nullopt;
    return Shape{static_cast<std::int64_t>(h.frames), static_cast<int>(h.channels), static_cast<int>(h.sampleRate)};
}

bool SynthCache::Write(std::uint64_t key, const PcmBuffer& pcm, std::uint32_t version) {
    return WriteTo(PathOf(key), key, pcm, version);
}

// Takes the path instead of deriving it from the key, so that a background job can write to the
// path chosen when it started.
bool SynthCache::WriteTo(const std::filesystem::path& file, std::uint64_t key, const PcmBuffer& pcm,
                         std::uint32_t version) {
    if (file.empty()) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.version = version;
    h.channels = static_cast<std::uint32_t>(pcm.channels);
    h.key = key;
    h.sampleRate = static_cast<std::uint32_t>(pcm.sampleRate);
    h.frames = static_cast<std::uint64_t>(pcm.frames());
    h.checksum = Checksum(pcm.samples.data(), pcm.samples.size());
    std::string bytes(sizeof(Header) + pcm.samples.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), &h, sizeof(Header));
    std::memcpy(bytes.data() + sizeof(Header), pcm.samples.data(), pcm.samples.size() * sizeof(float));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!FileUtil::WriteFileAtomic(file, bytes)) {
        Log::Warning("audio: the sound cache file {} could not be written", file.string());
        return false;
    }
    return true;
}

void SynthCache::Prepare(std::string_view text, std::string_view source) {
    const std::uint64_t key = KeyOf(text);
    std::error_code ec;
    if (std::filesystem::exists(PathOf(key), ec)) return;  // a damaged one is redone when loaded
    auto doc = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;
    ContentErrors errors;
    auto sound = std::make_shared<SynthDescription>();
    JsonFieldReader reader(std::string(source), errors);
    reader.Read([&](FieldVisitor& v) { sound->Fields(v); }, doc, "", {"type"});
    if (!errors.empty()) return;
    // Frames works out the length from the score without making samples, so the choice between the
    // two ways costs little.
    const double seconds = static_cast<double>(SynthRenderer::Frames(*sound)) / AudioClip::kSampleRate;
    if (seconds < AudioClip::kOnDemandSeconds) {
        Write(key, SynthRenderer::Render(*sound, source));
        return;
    }
    // The lock covers both the lookup and the insertion, so two threads preparing the same long
    // sound start one job.
    std::lock_guard lock(A().mutex);
    if (A().running.contains(key)) return;
    // The file's path is fixed now: the data folder may be another by the time it is written.
    A().running[key] = std::async(std::launch::async, [sound, key, file = PathOf(key), source = std::string(source)] {
                           WriteTo(file, key, SynthRenderer::Render(*sound, source), kVersion);
                       }).share();
}

void SynthCache::FinishRenderingAhead() {
    std::map<std::uint64_t, std::shared_future<void>> running;
    {
        std::lock_guard lock(A().mutex);
        // Taking the whole map out under the lock lets the waits run without it. A job started
        // after this swap is not waited for.
        running.swap(A().running);
    }
    for (auto& [key, job] : running) job.wait();
}

std::size_t SynthCache::renderingAhead() {
    std::lock_guard lock(A().mutex);
    std::size_t n = 0;
    // A wait of zero seconds only polls the job's state, so the lock is held briefly.
    for (auto& [key, job] : A().running) n += job.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    return n;
}

bool SynthCache::RenderingAhead(std::uint64_t key) {
    std::lock_guard lock(A().mutex);
    const auto it = A().running.find(key);
    return it != A().running.end() && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

PcmBuffer SynthCache::Render(const SynthDescription& sound, std::string_view descriptionText, std::string_view source) {
    const std::uint64_t key = KeyOf(descriptionText);
    // Must come before Read, or a sound still being rendered would be missed and made twice.
    // Waiting does not rethrow a job's exception; if the job failed, Read finds no file and the
    // sound is rendered here.
    WaitForAhead(key);
    if (auto cached = Read(key)) return std::move(*cached);
    PcmBuffer pcm = SynthRenderer::Render(sound, source);
    Write(key, pcm);
    return pcm;
}

}  // namespace eng
