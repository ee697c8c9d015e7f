#include "audio/sdl_cue_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarlin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What a WAV file holds, for writing test cues in any format SDL reads.
struct WavFormat {
    const char* label;
    std::uint16_t tag; // 1: integer PCM, 3: IEEE float
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
};

constexpr WavFormat kGameFormat{"s16 mono 44.1 kHz", 1, 1, 44100, 16};

void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A quiet 440 Hz tone of the given length, as a WAV file's bytes.
std::string WavBytes(const WavFormat& format, milliseconds length) {
    const auto frames = static_cast<std::uint32_t>(format.rate * length.count() / 1000);
    const std::uint32_t bytesPerSample = format.bits / 8u;
    const std::uint32_t dataBytes = frames * format.channels * bytesPerSample;
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, format.tag, 2);
    Put(out, format.channels, 2);
    Put(out, format.rate, 4);
    Put(out, format.rate * format.channels * bytesPerSample, 4);
    Put(out, format.channels * bytesPerSample, 2);
    Put(out, format.bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (std::uint32_t n = 0; n < frames; ++n) {
        const double x = 0.25 * std::sin(2.0 * 3.14159265358979 * 440.0 * n / format.rate);
        for (std::uint16_t c = 0; c < format.channels; ++c) {
            if (format.tag == 3) {
                const float f = static_cast<float>(x);
                std::uint32_t bits = 0;
                static_assert(sizeof bits == sizeof f);
                std::memcpy(&bits, &f, sizeof f);
                Put(out, bits, 4);
            } else if (format.bits == 8) {
                Put(out, static_cast<std::uint32_t>(std::lround(128.0 + 127.0 * x)), 1);
            } else {
                const auto s = static_cast<std::int16_t>(std::lround(32767.0 * x));
                Put(out, static_cast<std::uint16_t>(s), 2);
            }
        }
    }
    return {out.begin(), out.end()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteWav(const std::filesystem::path& path, const WavFormat& format, milliseconds length) {
    WriteBytes(path, WavBytes(format, length));
}

milliseconds Elapsed(Clock::time_point since) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - since);
}

// Bytes that a cue of this length takes in the player's format (16-bit mono).
std::uint32_t QueueBytesFor(milliseconds length) {
    return static_cast<std::uint32_t>(SdlCuePlayer::kRate * length.count() / 1000 * 2);
}

constexpr milliseconds kShort{400};
constexpr milliseconds kLong{2000};
// Room for a busy test machine on top of the player's own bound.
constexpr milliseconds kSlack{350};
// "At once": no waiting for any cue, only loading a small file.
constexpr milliseconds kAtOnce{100};

class SdlCuePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kvarlin-cues-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(dir_);
        WriteWav(dir_ / "short.wav", kGameFormat, kShort);
        WriteWav(dir_ / "long.wav", kGameFormat, kLong);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The window's part, as the game's is: it sleeps for the time asked (taking events
    // meanwhile), and tells the player when the program is ending.
    SdlCuePlayer MakePlayer() {
        return SdlCuePlayer(dir_, [this](milliseconds step) {
            waits_.push_back(step);
            if (onWait_) {
                onWait_();
            }
            if (ending_) {
                return false;
            }
            std::this_thread::sleep_for(step);
            return true;
        });
    }

    // Plays a cue and tells how long the call took.
    static milliseconds Play(SdlCuePlayer& player, const std::string& name, CueMode mode) {
        const auto start = Clock::now();
        player.PlayFile(name, mode);
        return Elapsed(start);
    }

    std::filesystem::path dir_;
    std::vector<milliseconds> waits_;
    std::function<void()> onWait_;
    bool ending_ = false;
};

// The most a cut-off cue leaves on the queue: its fade.
const std::uint32_t kFadeBytes = QueueBytesFor(SdlCuePlayer::kFade);

// The device is open only from a cue to kGrace after its end: a silent game keeps no
// stream and no audio thread.
TEST_F(SdlCuePlayerTest, DeviceIsOpenFromACueToItsGraceTimeAfter) {
    SdlCuePlayer player = MakePlayer();
    EXPECT_EQ(player.DriverName(), "dummy");
    EXPECT_EQ(player.DeviceId(), 0u);
    // A cue that cannot be played opens nothing.
    player.PlayFile("missing.wav", CueMode::Asynchronous);
    EXPECT_EQ(player.DeviceId(), 0u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto start = Clock::now();
        player.PlayFile("short.wav", CueMode::Asynchronous);
        EXPECT_NE(player.DeviceId(), 0u);
        std::this_thread::sleep_until(start + kShort + SdlCuePlayer::kGrace * 9 / 10);
        EXPECT_NE(player.DeviceId(), 0u) << "closed before the grace time was over";
        std::this_thread::sleep_until(start + kShort + SdlCuePlayer::kGrace + kSlack);
        EXPECT_EQ(player.DeviceId(), 0u) << "still open after the grace time";
    }
}

// Whatever format the file is in, a synchronous cue lasts as long as the file does: it is
// converted to the device's format, never played fast or slow.
TEST_F(SdlCuePlayerTest, SynchronousCueReturnsWhenItHasEnded) {
    const WavFormat formats[] = {
        kGameFormat,
        {"u8 stereo 22.05 kHz", 1, 2, 22050, 8},
        {"s16 stereo 48 kHz", 1, 2, 48000, 16},
        {"float mono 8 kHz", 3, 1, 8000, 32},
    };
    SdlCuePlayer player = MakePlayer();
    for (const WavFormat& format : formats) {
        SCOPED_TRACE(format.label);
        const std::string name = std::string("cue-") + std::to_string(&format - formats) + ".wav";
        WriteWav(dir_ / name, format, kShort);
        waits_.clear();
        const auto start = Clock::now();
        player.PlayFile(name, CueMode::Synchronous);
        const milliseconds took = Elapsed(start);
        EXPECT_GE(took, kShort * 9 / 10);
        EXPECT_LE(took, kShort + SdlCuePlayer::kMaxOverrun + kSlack);
        EXPECT_EQ(player.QueuedBytes(), 0u);
        // The window is given the whole cue at once, to sleep through until an event
        // comes: no polling. A few short waits may follow while the device takes the rest.
        ASSERT_FALSE(waits_.empty());
        EXPECT_GE(waits_.front(), kShort * 9 / 10);
        for (std::size_t i = 1; i < waits_.size(); ++i) {
            EXPECT_LE(waits_[i], SdlCuePlayer::kMaxOverrun) << "wait " << i;
        }
    }
}

TEST_F(SdlCuePlayerTest, SecondSynchronousCueAlsoWaitsItsLength) {
    // The cache holds the converted cue; playing it again is the same wait.
    SdlCuePlayer player = MakePlayer();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const milliseconds took = Play(player, "short.wav", CueMode::Synchronous);
        EXPECT_GE(took, kShort * 9 / 10);
        EXPECT_LE(took, kShort + SdlCuePlayer::kMaxOverrun + kSlack);
    }
}

TEST_F(SdlCuePlayerTest, AsynchronousCueReturnsAtOnceAndPlaysOn) {
    SdlCuePlayer player = MakePlayer();
    EXPECT_LT(Play(player, "long.wav", CueMode::Asynchronous), kAtOnce);
    EXPECT_TRUE(waits_.empty());
    // Still sounding: most of its two seconds wait for the device.
    EXPECT_GT(player.QueuedBytes(), QueueBytesFor(kLong) / 2);
}

TEST_F(SdlCuePlayerTest, NewCueCutsOffTheOneStillSounding) {
    struct Case {
        const char* label;
        const char* next;
        CueMode mode;
        std::uint32_t maxQueuedAfter; // bytes left for the device once the call returns
        milliseconds minTook, maxTook;
    };
    const Case cases[] = {
        // Waits for its own end only, not for the rest of the long cue.
        {"sync after async", "short.wav", CueMode::Synchronous, 0, kShort * 9 / 10,
         kShort + SdlCuePlayer::kMaxOverrun + kSlack},
        {"async after async", "short.wav", CueMode::Asynchronous, QueueBytesFor(kShort),
         milliseconds(0), kAtOnce},
        // A cue that cannot be played still silences the earlier one: it fades out.
        {"missing after async", "missing.wav", CueMode::Asynchronous, kFadeBytes, milliseconds(0),
         kAtOnce},
        {"missing sync after async", "missing.wav", CueMode::Synchronous, kFadeBytes,
         milliseconds(0), kAtOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SdlCuePlayer player = MakePlayer();
        player.PlayFile("long.wav", CueMode::Asynchronous);
        ASSERT_GT(player.QueuedBytes(), QueueBytesFor(kLong) / 2);
        const milliseconds took = Play(player, c.next, c.mode);
        EXPECT_GE(took, c.minTook);
        EXPECT_LE(took, c.maxTook);
        EXPECT_LE(player.QueuedBytes(), c.maxQueuedAfter);
    }
}

TEST_F(SdlCuePlayerTest, UnplayableFileIsSilenceWithoutWaitOrMessage) {
    WriteBytes(dir_ / "text.wav", "this is not a sound file\n");
    WriteBytes(dir_ / "empty.wav", "");
    WriteBytes(dir_ / "riff-only.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    const char* const names[] = {"missing.wav",   "text.wav", "empty.wav",
                                 "riff-only.wav", "",         "no/such/dir.wav"};
    SdlCuePlayer player = MakePlayer();
    for (const char* name : names) {
        for (CueMode mode : {CueMode::Synchronous, CueMode::Asynchronous}) {
            SCOPED_TRACE(std::string(name) + (mode == CueMode::Synchronous ? " sync" : " async"));
            ::testing::internal::CaptureStdout();
            ::testing::internal::CaptureStderr();
            const milliseconds took = Play(player, name, mode);
            const std::string out = ::testing::internal::GetCapturedStdout();
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_LT(took, kAtOnce);
            EXPECT_TRUE(waits_.empty());
            EXPECT_EQ(player.QueuedBytes(), 0u);
            EXPECT_EQ(out, "");
            EXPECT_EQ(err, "");
        }
    }
    // The player is not put out by them: a good cue still plays its full length.
    EXPECT_GE(Play(player, "short.wav", CueMode::Synchronous), kShort * 9 / 10);
}

// A cue of the game is played from the file the cue table names for it.
TEST_F(SdlCuePlayerTest, CueIsPlayedFromItsOwnFile) {
    WriteWav(dir_ / "op.wav", kGameFormat, kShort);
    SdlCuePlayer player = MakePlayer();
    auto start = Clock::now();
    player.PlayCue(Cue::LetterOpens, CueMode::Synchronous);
    EXPECT_GE(Elapsed(start), kShort * 9 / 10);
    // No file holds the new word's cue here: silence, at once.
    start = Clock::now();
    player.PlayCue(Cue::NewWord, CueMode::Synchronous);
    EXPECT_LT(Elapsed(start), kAtOnce);
}

TEST_F(SdlCuePlayerTest, FileThatAppearsLaterIsPlayed) {
    SdlCuePlayer player = MakePlayer();
    EXPECT_LT(Play(player, "late.wav", CueMode::Synchronous), kAtOnce);
    WriteWav(dir_ / "late.wav", kGameFormat, kShort);
    EXPECT_GE(Play(player, "late.wav", CueMode::Synchronous), kShort * 9 / 10);
}

// A device that stops taking audio must not hold the game: the wait ends at the cue's
// length plus the player's margin, and what is left is dropped.
TEST_F(SdlCuePlayerTest, StalledDeviceDoesNotHoldASynchronousCue) {
    SdlCuePlayer player = MakePlayer();
    std::uint32_t device = 0;
    onWait_ = [&] {
        if (device == 0) {
            device = player.DeviceId();
            SDL_LockAudioDevice(device); // the audio thread can take nothing more
        }
    };
    const milliseconds took = Play(player, "long.wav", CueMode::Synchronous);
    const std::uint32_t left = player.QueuedBytes();
    ASSERT_NE(device, 0u);
    SDL_UnlockAudioDevice(device);
    EXPECT_GE(took, kLong * 9 / 10);
    EXPECT_LE(took, kLong + SdlCuePlayer::kMaxOverrun + kSlack);
    // What the device has not taken is dropped, but for the fade.
    EXPECT_LE(left, kFadeBytes);
}

// An Esc or a close during a synchronous cue: the window's wait says the program is
// ending, and the cue stops at once, fading out.
TEST_F(SdlCuePlayerTest, SynchronousCueStopsWhenTheProgramEnds) {
    SdlCuePlayer player = MakePlayer();
    onWait_ = [this] { ending_ = true; };
    EXPECT_LT(Play(player, "long.wav", CueMode::Synchronous), kAtOnce);
    EXPECT_EQ(waits_.size(), 1u);
    EXPECT_LE(player.QueuedBytes(), kFadeBytes);
}

TEST_F(SdlCuePlayerTest, ClosingDoesNotWaitForTheCueStillSounding) {
    const auto start = Clock::now();
    {
        SdlCuePlayer player = MakePlayer();
        player.PlayFile("long.wav", CueMode::Asynchronous);
    }
    EXPECT_LT(Elapsed(start), kLong / 4);
}

TEST_F(SdlCuePlayerTest, FallsBackToTheSilentDeviceWhenNoneOpens) {
    // A driver that no system has stands for a machine without sound.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlCuePlayer player = MakePlayer();
        const milliseconds took = Play(player, "short.wav", CueMode::Synchronous);
        EXPECT_GE(took, kShort * 9 / 10);
        EXPECT_LE(took, kShort + SdlCuePlayer::kMaxOverrun + kSlack);
        EXPECT_EQ(player.DriverName(), "dummy");
    }
    if (before != nullptr) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

// Lets go a reader that waits for a writer on the pipe at `path`, if one does.
void ReleaseReader(const std::filesystem::path& path) {
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        ::close(writer);
    }
}

// A cue that waits on its file waits for ever; far more than any machine needs to open and
// refuse one.
constexpr milliseconds kHung{10000};

// Plays a cue and tells how long the call took. A watchdog fails the test if the call has
// not returned within kHung, and then calls `release` to let go whatever it waits on. (The
// call itself stays on this thread: the game makes every call from its one thread.)
milliseconds PlayOrFail(SdlCuePlayer& player, const std::string& name, CueMode mode,
                        const std::function<void()>& release) {
    std::promise<void> returned;
    std::future<void> hasReturned = returned.get_future();
    std::atomic<bool> hung{false};
    std::thread watchdog([&] {
        while (hasReturned.wait_for(kHung) == std::future_status::timeout) {
            hung = true;
            release();
        }
    });
    const auto start = Clock::now();
    player.PlayFile(name, mode);
    const milliseconds took = Elapsed(start);
    returned.set_value();
    watchdog.join();
    if (hung) {
        ADD_FAILURE() << name << " held the game for more than " << kHung.count() << " ms";
    }
    return took;
}

// Whatever lies in a cue's place, the call returns at once and the box or letter that
// follows comes at once: a pipe is never waited on, a device never read, an oversize or
// overlong file never played. Each is silence, as a missing file is.
TEST_F(SdlCuePlayerTest, HostileCueFileIsSilenceAtOnce) {
    std::atomic<int> heldPipe = [this] {
        ::mkfifo((dir_ / "held-pipe.wav").c_str(), 0600);
        // A writer that never writes: a read would wait for data that never comes.
        return ::open((dir_ / "held-pipe.wav").c_str(), O_RDWR | O_NONBLOCK);
    }();
    ASSERT_GE(heldPipe, 0);
    // A reader stuck on either pipe sees its end once no writer is left.
    const auto letGo = [&heldPipe](const std::filesystem::path& path) {
        if (const int fd = heldPipe.exchange(-1); fd >= 0) {
            ::close(fd);
        }
        ReleaseReader(path);
    };
    ASSERT_EQ(::mkfifo((dir_ / "pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.wav");
    std::filesystem::create_symlink("/dev/urandom", dir_ / "urandom.wav");
    std::filesystem::create_directories(dir_ / "folder.wav");
    // A true WAV just past the cap: 48 s of the game's own format.
    const std::string oversize = WavBytes(kGameFormat, milliseconds(48000));
    ASSERT_GT(oversize.size(), kLargestCueFile);
    WriteBytes(dir_ / "oversize.wav", oversize);
    // Small on disk but long: 11 s at 8 kHz, 8-bit mono, 88 kB.
    WriteWav(dir_ / "overlong.wav", {"u8 mono 8 kHz", 1, 1, 8000, 8},
             std::chrono::duration_cast<milliseconds>(kLongestCue) + milliseconds(1000));
    const char* const names[] = {"pipe.wav",   "held-pipe.wav", "zero.wav",    "urandom.wav",
                                 "folder.wav", "oversize.wav",  "overlong.wav"};
    SdlCuePlayer player = MakePlayer();
    for (const char* name : names) {
        for (CueMode mode : {CueMode::Synchronous, CueMode::Asynchronous}) {
            SCOPED_TRACE(std::string(name) + (mode == CueMode::Synchronous ? " sync" : " async"));
            player.PlayFile("long.wav", CueMode::Asynchronous);
            waits_.clear();
            EXPECT_LT(PlayOrFail(player, name, mode, [&] { letGo(dir_ / name); }), kAtOnce);
            EXPECT_TRUE(waits_.empty());
            // Silence, and the cue that was sounding is cut off as by any new cue.
            EXPECT_LE(player.QueuedBytes(), kFadeBytes);
        }
    }
    if (const int fd = heldPipe.exchange(-1); fd >= 0) {
        ::close(fd);
    }
    // The longest cue allowed still plays to its end: the cap is not set too low.
    WriteWav(dir_ / "longest.wav", {"u8 mono 8 kHz", 1, 1, 8000, 8}, kLongestCue);
    player.PlayFile("longest.wav", CueMode::Asynchronous);
    EXPECT_GT(player.QueuedBytes(), QueueBytesFor(kLongestCue) * 9 / 10);
}

// The highest address-space use of this process so far, in kB.
long PeakVirtualKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmPeak:", 0) == 0) {
            return std::stol(line.substr(7));
        }
    }
    return -1;
}

// A header that claims 4 GB of data in a file of 400 ms plays the 400 ms, and the player
// reserves memory for what the file holds, not for what it claims.
TEST_F(SdlCuePlayerTest, HeaderThatClaimsMoreThanTheFileHoldsPlaysWhatIsThere) {
    std::string wav = WavBytes(kGameFormat, kShort);
    ASSERT_EQ(wav.compare(36, 4, "data"), 0);
    for (std::size_t at : {std::size_t{4}, std::size_t{40}}) { // the RIFF and data lengths
        wav.replace(at, 4, "\xF0\xFF\xFF\xFF");
    }
    WriteBytes(dir_ / "lying.wav", wav);
    SdlCuePlayer player = MakePlayer();
    const long before = PeakVirtualKb();
    player.PlayFile("lying.wav", CueMode::Asynchronous);
    // The device starts at once and may have taken its first buffer already: what is left
    // in the queue is at most the file's own samples, never what the header claims.
    const std::uint32_t queued = player.QueuedBytes();
    EXPECT_LE(queued, QueueBytesFor(kShort));
    EXPECT_GT(queued, QueueBytesFor(kShort) / 2);
    EXPECT_LT(PeakVirtualKb() - before, 256 * 1024) << "kB of address space reserved";
    // Played from memory the second time, and as long as the file is.
    const milliseconds took = Play(player, "lying.wav", CueMode::Synchronous);
    EXPECT_GE(took, kShort * 9 / 10);
    EXPECT_LE(took, kShort + SdlCuePlayer::kMaxOverrun + kSlack);
}

// A cue is remembered only while its file stays the same: a file rewritten, swapped for a
// pipe or put back while the game runs is played as it now is.
TEST_F(SdlCuePlayerTest, CueFileChangedWhileTheGameRunsIsReadAgain) {
    SdlCuePlayer player = MakePlayer();
    const auto playedFor = [&player, this] {
        return PlayOrFail(player, "cue.wav", CueMode::Synchronous,
                          [this] { ReleaseReader(dir_ / "cue.wav"); });
    };
    const auto lasts = [](milliseconds took, milliseconds length) {
        return took >= length * 9 / 10 && took <= length + SdlCuePlayer::kMaxOverrun + kSlack;
    };
    WriteWav(dir_ / "cue.wav", kGameFormat, kShort);
    EXPECT_PRED2(lasts, playedFor(), kShort);
    // Rewritten in place, twice as long.
    WriteWav(dir_ / "cue.wav", kGameFormat, kShort * 2);
    EXPECT_PRED2(lasts, playedFor(), kShort * 2);
    // A pipe in its place.
    std::filesystem::remove(dir_ / "cue.wav");
    ASSERT_EQ(::mkfifo((dir_ / "cue.wav").c_str(), 0600), 0);
    EXPECT_LT(playedFor(), kAtOnce);
    // A short cue renamed over the pipe.
    WriteWav(dir_ / "next.wav", kGameFormat, kShort);
    std::filesystem::rename(dir_ / "next.wav", dir_ / "cue.wav");
    EXPECT_PRED2(lasts, playedFor(), kShort);
}

} // namespace
} // namespace kvarlin
