/*
 * Checks that WAVE bytes decode into 16-bit samples and that clips load by resource path.
 * WavBuilder, Bytes and Bytes24 assemble byte images in memory, which go straight to
 * AudioClip::FromWav, while the AudioClipFiles fixture writes real files into a temporary folder
 * for AudioClip::Load. A refused input must give no clip and one log line, which LogCapture
 * collects. The last test loads the WAV files in the source tree's own Sounds and Music folders
 * instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Builds a WAVE file with any format fields, optional extra chunks before the data, and raw data.
struct WavBuilder {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    // A value from 0 up replaces the computed block align; -1 means compute it.
    int blockAlignOverride = -1;
    bool extensible = false;
    std::vector<uint8_t> data;
    // Names need four characters, since Tag copies exactly four bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> extraChunks;

    static void U16(std::vector<uint8_t>& o, uint16_t v) {
        o.push_back(v & 0xFF);
        o.push_back(v >> 8);
    }
    // Low byte first, as RIFF files store numbers: 8000 is 0x1F40 and becomes 40 1F 00 00.
    static void U32(std::vector<uint8_t>& o, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            o.push_back((v >> (8 * i)) & 0xFF);
    }
    static void Tag(std::vector<uint8_t>& o, const char* t) { o.insert(o.end(), t, t + 4); }

    // Works from the inside out, because each chunk states its size ahead of its bytes: fmt is
    // finished first, then body, and only then can the RIFF header be written with the body's
    // size.
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> fmt;
        // 16-bit stereo gives 2 * 16 / 8 = 4. Integer division turns 12-bit mono into 1, so the
        // 12-bit case sets the override.
        uint16_t align = blockAlignOverride >= 0 ? blockAlignOverride : channels * bits / 8;
        // An extensible header puts 0xFFFE here and moves the real tag into the sub-format below.
        U16(fmt, extensible ? 0xFFFE : tag);
        U16(fmt, channels);
        U32(fmt, rate);
        U32(fmt, rate * align);
        U16(fmt, align);
        U16(fmt, bits);
        if (extensible) {
            // 22 more bytes follow: 2 for the valid bits, 4 for the speaker mask and 16 for the
            // GUID.
            U16(fmt, 22);
            U16(fmt, bits);
            U32(fmt, 0);
            U16(fmt, tag);  // sub-format GUID: the plain tag, then the fixed tail
            const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.insert(fmt.end(), tail, tail + 14);
        }
        std::vector<uint8_t> body;
        Tag(body, "WAVE");
        Tag(body, "fmt ");
        U32(body, static_cast<uint32_t>(fmt.size()));
        body.insert(body.end(), fmt.begin(), fmt.end());
        for (const auto& [name, bytes] : extraChunks) {
            Tag(body, name.c_str());
            U32(body, static_cast<uint32_t>(bytes.size()));
            body.insert(body.end(), bytes.begin(), bytes.end());
            // The pad byte keeps chunks on even offsets and is not counted in the size just
            // written.
            if (bytes.size() % 2) body.push_back(0);
        }
        Tag(body, "data");
        U32(body, static_cast<uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        std::vector<uint8_t> out;
        Tag(out, "RIFF");
        U32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

template <class T>
std::vector<uint8_t> Bytes(std::initializer_list<T> values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    // Keeps the host's byte order, which matches the WAVE layout on little-endian machines.
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// Takes the low three bytes of each value, lowest first: 0x123456 becomes 56 34 12.
std::vector<uint8_t> Bytes24(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 3; ++i)
            out.push_back((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// Eight samples over two channels are 4 frames, and both 16-bit extremes must survive the round
// trip.
TEST(AudioClip, EncodedSamplesDecodeUnchanged) {
    std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5, -5, 12};
    std::vector<uint8_t> bytes = Wav::Encode16(samples, 2, 22050);
    auto clip = AudioClip::FromWav("tone", bytes, "memory");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 4u);
    EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / 22050);
    EXPECT_EQ(std::vector<int16_t>(clip->Samples().begin(), clip->Samples().end()), samples);
}

TEST(AudioClip, DecodesEverySupportedSampleFormat) {
    struct Case {
        const char* what;
        WavBuilder wav;
        std::vector<int16_t> expected;
    };
    std::vector<Case> cases;
    {
        WavBuilder w;
        w.bits = 8;
        w.data = {0, 128, 255};
        // 8-bit samples are centred on 128: 0 gives -128 * 256 = -32768, and 255 gives 127 * 256 =
        // 32512.
        cases.push_back({"8-bit unsigned", w, {-32768, 0, 127 << 8}});
    }
    {
        WavBuilder w;
        w.bits = 24;
        // The lowest byte is cut off, not rounded: -0x123456 is stored as 0xEDCBAA and yields
        // 0xEDCB, and 0x7FFFFF yields 0x7FFF, where rounding up would overflow.
        w.data = Bytes24({0x123456, -0x123456 & 0xFFFFFF, 0x7FFFFF});
        cases.push_back({"24-bit", w, {0x1234, static_cast<int16_t>(0xEDCB), 0x7FFF}});
    }
    {
        WavBuilder w;
        w.bits = 32;
        w.data = Bytes<int32_t>({0x40000000, -0x40000000});
        cases.push_back({"32-bit integer", w, {0x4000, -0x4000}});
    }
    {
        WavBuilder w;
        w.tag = 3;
        w.bits = 32;
        // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5, hence 16384, and 2.0 is
        // clipped to full scale.
        w.data = Bytes<float>({0.5f, -1.0f, 2.0f});
        cases.push_back({"32-bit float, clipped above 1", w, {16384, -32767, 32767}});
    }
    {
        WavBuilder w;
        w.tag = 3;
        w.bits = 64;
        w.data = Bytes<double>({-0.5, 0.25});
        cases.push_back({"64-bit float", w, {-16384, 8192}});
    }
    {
        WavBuilder w;
        // The tag stays 1, so the decoder has to find PCM in the sub-format behind 0xFFFE.
        w.extensible = true;
        w.channels = 2;
        w.data = Bytes<int16_t>({1, 2, 3, 4});
        cases.push_back({"extensible 16-bit stereo", w, {1, 2, 3, 4}});
    }
    {
        WavBuilder w;
        // LIST holds 5 bytes and gets a pad byte; a reader that skipped 5 instead of 6 would look
        // for the next chunk one byte early.
        w.extraChunks = {{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fact", {1, 0, 0, 0}}};
        w.data = Bytes<int16_t>({7, -7});
        cases.push_back({"odd-sized chunk before data", w, {7, -7}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWav("c", c.wav.Build(), c.what);
        ASSERT_TRUE(clip);
        EXPECT_EQ(std::vector<int16_t>(clip->Samples().begin(), clip->Samples().end()), c.expected);
    }
}

TEST(AudioClip, BadFilesLogOneErrorAndMakeNoClip) {
    WavBuilder good;
    good.data = Bytes<int16_t>({1, 2, 3, 4});
    // These are 52 bytes: 12 for the RIFF header with WAVE, 24 for the fmt chunk, 8 for the data
    // header and 8 for four samples. The cuts below rely on these offsets.
    std::vector<uint8_t> goodBytes = good.Build();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF/WAVE file"});
    cases.push_back(
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE"});
    {
        auto b = goodBytes;
        std::memcpy(b.data() + 8, "AVI ", 4);
        cases.push_back({"RIFF but not WAVE", b, "not a RIFF/WAVE"});
    }
    // The data chunk still claims 8 bytes but only 5 remain.
    cases.push_back({"truncated data", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 3),
                     "truncated data chunk"});
    // Ends 4 bytes into the 16-byte fmt body.
    cases.push_back({"truncated fmt", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 24),
                     "truncated fmt chunk"});
    cases.push_back(
        {"header only", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 12), "no fmt chunk"});
    cases.push_back(
        {"no data chunk", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 36), "no data chunk"});
    {
        WavBuilder w = good;
        w.tag = 2;
        cases.push_back({"ADPCM", w.Build(), "unsupported sample format 2"});
    }
    {
        WavBuilder w = good;
        w.channels = 0;
        cases.push_back({"no channels", w.Build(), "unsupported channel count 0"});
    }
    {
        WavBuilder w = good;
        w.bits = 12;
        // Align 2 is what a two-byte container would have, so the refusal rests on the bit depth
        // and not on the align.
        w.blockAlignOverride = 2;
        cases.push_back({"12-bit", w.Build(), "unsupported 12-bit PCM"});
    }
    {
        WavBuilder w = good;
        w.blockAlignOverride = 3;
        cases.push_back({"bad block align", w.Build(), "block align 3"});
    }
    {
        WavBuilder w = good;
        w.data = {};
        cases.push_back({"empty data", w.Build(), "holds no samples"});
    }
    {
        // The data chunk comes first.
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 12,  0,   0, 0, 'W', 'A',
                                  'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0,   0};
        // The RIFF size of 12 covers WAVE and the 8-byte header of an empty data chunk.
        cases.push_back({"data before fmt", b, "data chunk before fmt chunk"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The case name becomes part of the path, so the log line can be checked for naming the
        // file it concerns.
        auto clip = AudioClip::FromWav("bad", c.bytes, std::string("Sounds/") + c.what + ".wav");
        EXPECT_FALSE(clip);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("error:"), std::string::npos) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(std::string("Sounds/") + c.what + ".wav")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0];
    }
}

TEST(AudioClip, FromSamplesRefusesInconsistentData) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::FromSamples("a", {}, 1, 44100));
    // Three samples cannot be split into whole stereo frames.
    EXPECT_FALSE(AudioClip::FromSamples("b", {1, 2, 3}, 2, 44100));
    EXPECT_FALSE(AudioClip::FromSamples("c", {1, 2}, 0, 44100));
    EXPECT_FALSE(AudioClip::FromSamples("d", {1, 2}, 1, 0));
    EXPECT_EQ(log.Lines().size(), 4u);
    auto ok = AudioClip::FromSamples("e", {1, 2, 3, 4}, 2, 100);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->FrameCount(), 2u);
}

class AudioClipFiles : public ::testing::Test {
protected:
    // Runs before each test. _root must be set and Sounds must exist before the first Write, which
    // creates no folders itself.
    void SetUp() override {
        // The assets sit one folder down, so the file written beside them stays inside the temp folder.
        _root = _temp.Path("assets");
        std::filesystem::create_directories(_root / "Sounds");
        // 441 samples at 44100 Hz last 0.01 s, the length the load test expects.
        std::vector<int16_t> samples(441, 100);
        Write("Sounds/beep.wav", Wav::Encode16(samples, 1, 44100));
        // Four bytes are too short for a WAVE header, so this file opens but cannot be read as a
        // sound.
        Write("Sounds/broken.wav", {'R', 'I', 'F', 'F'});
        // A file beside the root that escaping paths would reach.
        Write("../outside.wav", Wav::Encode16(samples, 1, 44100));
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::ofstream out(_root / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TestSupport::TempDir _temp{"audio-clip"};
    std::filesystem::path _root;
};

TEST_F(AudioClipFiles, LoadsByResourcePathWithOrWithoutExtension) {
    for (const char* path : {"Sounds/beep.wav", "Sounds/beep"}) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(path, _root);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), "beep");
        EXPECT_NEAR(clip->Length(), 0.01, 1e-9);
    }
}

TEST_F(AudioClipFiles, MissingOrBrokenFilesLogTheirPath) {
    struct Case {
        const char* path;
        // Part of the expected log line. For the Sounds folder it is only "cannot", which accepts
        // both the open and the read message.
        const char* reason;
    } cases[] = {{"Sounds/missing.wav", "cannot open 'Sounds/missing.wav'"},
                 {"Sounds/broken.wav", "cannot read 'Sounds/broken.wav'"},
                 {"Sounds", "cannot"},
                 // A folder where a sound file should be: one line naming it, and the game goes on.
                 {"Sounds/folder.wav", "'Sounds/folder.wav'"}};
    std::filesystem::create_directories(_root / "Sounds/folder.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_FALSE(AudioClip::Load(c.path, _root));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0];
    }
}

TEST_F(AudioClipFiles, PathsThatEscapeTheAssetsFolderAreRefused) {
    // The file ../outside.wav really exists, so the refusal must be about the path and not about a
    // missing file. The last entry uses backslashes, which have to count as separators too.
    for (const char* path : {"../outside.wav", "Sounds/../../outside.wav", "/etc/passwd", "", "..",
                             "Sounds\\..\\..\\outside.wav"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(AudioClip::Load(path, _root));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("refused resource path")) << log.Lines()[0];
    }
    // A name that merely starts with dots stays inside.
    std::string error;
    // No file of this name was written: resolving judges the path only, and ..beep.wav is a whole
    // name rather than a parent step.
    auto resolved = AudioClip::ResolveResourcePath("Sounds/..beep.wav", _root, error);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, _root / "Sounds/..beep.wav");
}

TEST(AudioClip, CommittedSoundsAndMusicLoad) {
    const std::filesystem::path root = std::filesystem::path(MM_SOURCE_DIR) / "assets";
    int count = 0;
    for (const char* folder : {"Sounds", "Music"}) {
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".wav") continue;
            std::string path = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(path);
            auto clip = AudioClip::Load(path, root);
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->Length(), 0.0);
            // Only clips in Sounds are held under 2 seconds; those in Music may run longer.
            if (std::string(folder) == "Sounds") {
                EXPECT_LT(clip->Length(), 2.0);
            }
            ++count;
        }
    }
    // Without this check the test would pass when both folders were missing or held no WAV files.
    EXPECT_GT(count, 0) << "no WAV files under " << root;
}

}  // namespace
}  // namespace Engine
