/*
 * Encodes a PcmBuffer to Ogg Vorbis bytes in memory through function pointers looked up in a
 * library that may not be installed. The constructor opens the library and binds the functions,
 * and available() tells whether that worked in full. Encode then sets up the encoder, writes the
 * headers, and passes samples through blocks, packets and pages into one string. The library stays
 * open as long as the object lives, because the pointers lead into it.
 */
#pragma once

#include "engine/audio/PcmBuffer.h"

#include <dlfcn.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <optional>
#include <string>

namespace eng::test {

// Encodes a small Ogg Vorbis file in the test itself, with the libvorbisenc that ships with
// libvorbis-dev. The engine links only the decoder, so the encoder is opened at run time.
class OggFixture {
public:
    OggFixture() : lib_(dlopen("libvorbisenc.so.2", RTLD_NOW | RTLD_LOCAL)) {
        if (!lib_) return;
        // dlsym also searches the libraries that libvorbisenc depends on, so the vorbis_ and ogg_
        // functions are found through the one handle. The chain stops at the first missing name,
        // leaving ok_ false and the later pointers null.
        ok_ = Bind(info_init, "vorbis_info_init") && Bind(encode_init_vbr, "vorbis_encode_init_vbr") &&
              Bind(comment_init, "vorbis_comment_init") && Bind(analysis_init, "vorbis_analysis_init") &&
              Bind(block_init, "vorbis_block_init") && Bind(headerout, "vorbis_analysis_headerout") &&
              Bind(stream_init, "ogg_stream_init") && Bind(packetin, "ogg_stream_packetin") &&
              Bind(flush, "ogg_stream_flush") && Bind(pageout, "ogg_stream_pageout") &&
              Bind(analysis_buffer, "vorbis_analysis_buffer") && Bind(wrote, "vorbis_analysis_wrote") &&
              Bind(blockout, "vorbis_analysis_blockout") && Bind(analysis, "vorbis_analysis") &&
              Bind(addblock, "vorbis_bitrate_addblock") && Bind(flushpacket, "vorbis_bitrate_flushpacket") &&
              Bind(page_eos, "ogg_page_eos") && Bind(stream_clear, "ogg_stream_clear") &&
              Bind(block_clear, "vorbis_block_clear") && Bind(dsp_clear, "vorbis_dsp_clear") &&
              Bind(comment_clear, "vorbis_comment_clear") && Bind(info_clear, "vorbis_info_clear");
    }
    ~OggFixture() {
        if (lib_) dlclose(lib_);
    }
    // A copy would close the same handle a second time.
    OggFixture(const OggFixture&) = delete;
    OggFixture& operator=(const OggFixture&) = delete;

    bool available() const { return ok_; }

    // The encoder state lives in locals, so one fixture can encode many buffers. Samples are read
    // interleaved; the result is empty if the library is unavailable or the encoder rejects the
    // channel count or rate.
    std::optional<std::string> Encode(const PcmBuffer& pcm) const {
        if (!ok_) return std::nullopt;
        vorbis_info vi;
        info_init(&vi);
        // 0.4 is a quality on Vorbis's scale from -0.1 to 1, not a bitrate. The info structure has
        // to be cleared even when this fails.
        if (encode_init_vbr(&vi, pcm.channels, pcm.sampleRate, 0.4f) != 0) {
            info_clear(&vi);
            return std::nullopt;
        }
        vorbis_comment vc;
        comment_init(&vc);
        vorbis_dsp_state vd;
        vorbis_block vb;
        // The analysis state refers to vi and the block to vd, so they are set up in this order
        // and vi must outlive both.
        analysis_init(&vd, &vi);
        block_init(&vd, &vb);
        ogg_stream_state os;
        // The serial number tells apart streams that share a file; with a single stream any value
        // will do.
        stream_init(&os, 1234);

        std::string out;
        ogg_page og;
        // The page points into memory owned by the stream, so its bytes are copied out before the
        // next call reuses it.
        auto put = [&] {
            out.append(reinterpret_cast<const char*>(og.header), static_cast<std::size_t>(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), static_cast<std::size_t>(og.body_len));
        };
        ogg_packet header, comments, codebooks;
        headerout(&vd, &vc, &header, &comments, &codebooks);
        // A decoder needs these three packets first and in this order. Flushing them afterwards
        // ends their page, so that audio begins on a new one as Vorbis requires.
        packetin(&os, &header);
        packetin(&os, &comments);
        packetin(&os, &codebooks);
        while (flush(&os, &og) != 0) put();

        const long frames = static_cast<long>(pcm.frames());
        long done = 0;
        bool eos = false;
        while (!eos) {
            // 44100 frames go in as 43 chunks of 1024 and one of 68; the next chunk is 0 and ends
            // the stream. An empty buffer gets there at once.
            const long chunk = std::min<long>(1024, frames - done);
            if (chunk > 0) {
                float** buffer = analysis_buffer(&vd, static_cast<int>(chunk));
                for (long i = 0; i < chunk; ++i) {
                    for (int c = 0; c < pcm.channels; ++c) {
                        // The encoder wants one array per channel, so the samples are separated
                        // here: with two channels, done 1024, i 0 and c 1 read index 2049.
                        buffer[c][i] = pcm.samples[static_cast<std::size_t>((done + i) * pcm.channels + c)];
                    }
                }
                wrote(&vd, static_cast<int>(chunk));
                done += chunk;
            } else {
                // Writing zero samples declares the end of the input, which lets the encoder
                // release what it still holds and mark the last packet.
                wrote(&vd, 0);
            }
            // The encoder gathers samples until a block is complete, so a chunk may yield no block
            // or several.
            while (blockout(&vd, &vb) == 1) {
                // No packet is taken here, because the bitrate calls that follow hand the packets
                // out.
                analysis(&vb, nullptr);
                addblock(&vb);
                ogg_packet op;
                while (flushpacket(&vd, &op) == 1) {
                    packetin(&os, &op);
                    // pageout gives a page once enough data has gathered or the stream has ended;
                    // the page with the end mark finishes the outer loop.
                    while (!eos && pageout(&os, &og) != 0) {
                        put();
                        eos = page_eos(&og) != 0;
                    }
                }
            }
            // With the input used up, chunk stays 0. If no end page came out, the remainder is
            // flushed and the loop ended here, or it would run forever.
            if (chunk <= 0 && !eos) {
                while (flush(&os, &og) != 0) put();
                eos = true;
            }
        }
        stream_clear(&os);
        // Block, analysis state and info are released in the reverse of their setup, since each
        // builds on the next.
        block_clear(&vb);
        dsp_clear(&vd);
        comment_clear(&vc);
        info_clear(&vi);
        return out;
    }

private:
    // F comes from the pointer passed in, so the cast follows the field's declared type. The
    // compiler cannot check that the name fits it: a wrong pairing would build and then fail when
    // called.
    template <class F>
    bool Bind(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(dlsym(lib_, name));
        return fn != nullptr;
    }

    void* lib_;
    bool ok_ = false;
    // decltype takes the signature from the Vorbis header without using the function, so these
    // declarations add no link dependency on the encoder.
    decltype(vorbis_info_init)* info_init = nullptr;
    decltype(vorbis_encode_init_vbr)* encode_init_vbr = nullptr;
    decltype(vorbis_comment_init)* comment_init = nullptr;
    decltype(vorbis_analysis_init)* analysis_init = nullptr;
    decltype(vorbis_block_init)* block_init = nullptr;
    decltype(vorbis_analysis_headerout)* headerout = nullptr;
    decltype(ogg_stream_init)* stream_init = nullptr;
    decltype(ogg_stream_packetin)* packetin = nullptr;
    decltype(ogg_stream_flush)* flush = nullptr;
    decltype(ogg_stream_pageout)* pageout = nullptr;
    decltype(vorbis_analysis_buffer)* analysis_buffer = nullptr;
    decltype(vorbis_analysis_wrote)* wrote = nullptr;
    decltype(vorbis_analysis_blockout)* blockout = nullptr;
    decltype(vorbis_analysis)* analysis = nullptr;
    decltype(vorbis_bitrate_addblock)* addblock = nullptr;
    decltype(vorbis_bitrate_flushpacket)* flushpacket = nullptr;
    decltype(ogg_page_eos)* page_eos = nullptr;
    decltype(ogg_stream_clear)* stream_clear = nullptr;
    decltype(vorbis_block_clear)* block_clear = nullptr;
    decltype(vorbis_dsp_clear)* dsp_clear = nullptr;
    decltype(vorbis_comment_clear)* comment_clear = nullptr;
    decltype(vorbis_info_clear)* info_clear = nullptr;
};

}  // namespace eng::test
