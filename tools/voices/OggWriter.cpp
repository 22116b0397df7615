/*
 * Encodes a mono float buffer as Ogg Vorbis and reads the comments back out of such a file. Sound
 * passes from the analysis buffer through blocks and packets to pages, which are appended to a
 * temporary file beside the target; the rename comes only after that file has closed without
 * error. The tags must be in the comment structure before the headers are built, and the three
 * header packets must go out before the first packet of sound.
 */
#include "tools/voices/OggWriter.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace voices {
namespace fs = std::filesystem;

namespace {

// Owns the libvorbis state of one encode.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once the matching init calls have run, so an early return, as when the rate is refused,
    // does not clear state that was never set up.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Clears in the reverse order of setup: the block refers to the dsp state and the dsp state to
    // info, so info goes last.
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // dsp keeps a pointer to the info of the same object; a copy would still point into the first
    // one, and both would free the same memory.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page points into the stream's own buffers, so it has to be written before the next call on
// that stream.
void WritePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

bool WriteOgg(const eng::PcmBuffer& pcm, float quality, const Tags& tags, const fs::path& file, std::string& error) {
    if (pcm.channels != 1 || pcm.sampleRate <= 0 || pcm.samples.empty()) {
        error = "the clip is not a mono sound";
        return false;
    }
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, 1, pcm.sampleRate, quality) != 0) {
        error = "libvorbis refuses the rate or quality";
        return false;
    }
    for (const auto& [key, value] : tags) vorbis_comment_add_tag(&enc.comment, key.c_str(), value.c_str());
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "record-voice");
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dspReady = true;
    // A fixed stream serial: the same text and settings give the same file.
    ogg_stream_init(&enc.stream, 0x57547673);
    enc.streamReady = true;

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + temp.string();
        return false;
    }

    ogg_packet header{}, comments{}, codebooks{};
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    // Flushing closes the page even when it is not full, because Vorbis wants the sound to begin
    // on a fresh page after the headers.
    ogg_page page{};
    while (ogg_stream_flush(&enc.stream, &page) != 0) WritePage(out, page);

    constexpr long kChunk = 1024;
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        // 2500 samples go in as 1024, 1024 and 452; the next turn gets n = 0, and the loops below
        // then drain the last blocks.
        const long n = static_cast<long>(std::min<std::size_t>(kChunk, pcm.samples.size() - at));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, n);
            std::memcpy(buffer[0], pcm.samples.data() + at, sizeof(float) * static_cast<std::size_t>(n));
            at += static_cast<std::size_t>(n);
        }
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));  // 0 marks the end of the sound
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet{};
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) != 0) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    WritePage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&enc.stream, &page) != 0) WritePage(out, page);
    // Closed before the test, since bytes still buffered by the stream may fail to reach the disk
    // only now.
    out.close();
    if (!out) {
        error = "cannot finish " + temp.string();
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<Tags> ReadOggTags(const fs::path& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) return std::nullopt;
    Tags tags;
    if (const vorbis_comment* vc = ov_comment(&vf, -1)) {
        for (int i = 0; i < vc->comments; ++i) {
            const std::string entry(vc->user_comments[i], static_cast<std::size_t>(vc->comment_lengths[i]));
            // Splits at the first equals sign, so a text may hold more of them: "TEXT=a=b" gives
            // the value "a=b".
            const auto eq = entry.find('=');
            if (eq != std::string::npos) tags[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    ov_clear(&vf);
    return tags;
}

}  // namespace voices
