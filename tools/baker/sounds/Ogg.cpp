/*
 * Encodes whole channels into an Ogg Vorbis file in memory with libvorbis. Three header packets go
 * first, then the sound in chunks; the encoder turns these into packets, and the stream gathers
 * packets into pages, which are appended to the result.
 */
#include "baker/sounds/Ogg.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"

#include <vorbis/vorbisenc.h>

namespace Autoryn::Baker
{
std::string EncodeOgg(const std::vector<std::vector<float>>& channels, int sampleRate)
{
    const float quality = 0.5f;
    const size_t framesAtOnce = 4096;

    vorbis_info info;
    vorbis_info_init(&info);
    // Scope exits run in reverse order, so the info is cleared after the encoder that points to
    // it, and also when the setup below fails.
    const ScopeExit releaseInfo([&] { vorbis_info_clear(&info); });
    if (vorbis_encode_init_vbr(&info, std::ssize(channels), sampleRate, quality) != 0)
        Fail("Cannot encode {} channels at {} Hz", channels.size(), sampleRate);

    vorbis_dsp_state encoder;
    vorbis_block block;
    vorbis_comment comment;
    ogg_stream_state stream;
    vorbis_analysis_init(&encoder, &info);
    vorbis_block_init(&encoder, &block);
    vorbis_comment_init(&comment);
    ogg_stream_init(&stream, 1);
    const ScopeExit release([&] {
        ogg_stream_clear(&stream);
        vorbis_comment_clear(&comment);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&encoder);
    });

    std::string bytes;
    const auto writePages = [&](int (*nextPage)(ogg_stream_state*, ogg_page*)) {
        for (ogg_page page; nextPage(&stream, &page) != 0;)
            bytes.append(page.header, page.header + page.header_len).append(page.body, page.body + page.body_len);
    };
    std::array<ogg_packet, 3> headers;
    vorbis_analysis_headerout(&encoder, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers)
        ogg_stream_packetin(&stream, &header);
    // Flushing ends the page here, since Vorbis in Ogg must begin its sound on a fresh page.
    writePages(ogg_stream_flush);

    // A last round of no frames tells the encoder that the sound has ended.
    for (size_t done = 0, count = 1; count > 0; done += count)
    {
        // 10000 frames go in as 4096, 4096, 1808 and 0. The channels must be as long as the first.
        count = std::min(framesAtOnce, channels[0].size() - done);
        float** buffers = vorbis_analysis_buffer(&encoder, static_cast<int>(framesAtOnce));
        for (size_t channel = 0; channel < channels.size(); channel++)
            std::copy_n(channels[channel].data() + done, count, buffers[channel]);
        vorbis_analysis_wrote(&encoder, static_cast<int>(count));
        for (ogg_packet packet; vorbis_analysis_blockout(&encoder, &block) == 1;)
        {
            // Taking the packet straight from the analysis works only without bitrate management,
            // which the VBR setup leaves off.
            vorbis_analysis(&block, &packet);
            ogg_stream_packetin(&stream, &packet);
        }
        writePages(ogg_stream_pageout);
    }
    // The loop writes only pages that are ready; this forces out the rest.
    writePages(ogg_stream_flush);
    return bytes;
}
}
