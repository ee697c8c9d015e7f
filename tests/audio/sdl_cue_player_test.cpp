// The cue player on a device whose clock the test moves: every time below is the player's
// own, worked out from the cues' lengths and the player's constants, and no test waits for
// the machine's clock. The cues are 440 Hz tones in the player's own format, so what the
// device takes is the file's samples themselves.
#include "audio/cue_fade.h"
#include "audio/sdl_cue_player.h"
#include "fake_audio_device.h"
#include "test_wav.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarlin {
namespace {

using std::chrono::milliseconds;
using Samples = std::vector<std::int16_t>;
using Waits = std::vector<milliseconds>;

// Bytes that a cue of this length takes in the player's format (16-bit mono).
std::uint32_t QueueBytesFor(milliseconds length) {
    return static_cast<std::uint32_t>(SdlCuePlayer::kRate * length.count() / 1000 * 2);
}

constexpr milliseconds kShort{400}; // 17,640 samples
constexpr milliseconds kLong{2000}; // 88,200 samples
// A cue cut off fades out over kFade, 8 ms: 352 samples (352.8, the part sample dropped).
constexpr std::size_t kFadeSamples = 352;
// A cue that opens the device starts with kLeadIn, 20 ms, of silence: 882 samples.
constexpr milliseconds kLeadIn{20};
constexpr std::size_t kLeadInSamples = 882;
// At the end of the player the fade and the silence after it last 38 ms: 1,675 samples
// (1,675.8).
constexpr milliseconds kEndTail{38};
constexpr std::size_t kEndTailSamples = 1675;
// 310 ms into a cue the device has taken 13,671 of its samples. (Not a whole number of the
// tone's periods: a cut at another sample would not sound the same.)
constexpr milliseconds kCutAt{310};
constexpr std::size_t kCutAtSample = 13671;

// `a` followed by `b`.
Samples Joined(Samples a, const Samples& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `samples` as a fresh stream plays them: after the lead-in.
Samples Fresh(const Samples& samples) {
    return Joined(Samples(kLeadInSamples, 0), samples);
}

// The first `count` samples of `samples`.
Samples Head(const Samples& samples, std::size_t count) {
    return {samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count)};
}

class SdlCuePlayerTest : public CueFolderTest {
protected:
    void SetUp() override {
        CueFolderTest::SetUp();
        WriteWav(dir_ / "short.wav", kGameFormat, kShort);
        WriteWav(dir_ / "long.wav", kGameFormat, kLong);
    }

    // The window's part, as the game's is: it sleeps for the time asked (here the device's
    // clock goes on by it), and tells the player when the program is ending.
    SdlCuePlayer MakePlayer() { return MakePlayer(device_); }
    SdlCuePlayer MakePlayer(FakeAudioDevice& device) {
        return SdlCuePlayer(
            dir_,
            [this, &device](milliseconds step) {
                waits_.push_back(step);
                if (onWait_) {
                    onWait_();
                }
                if (ending_) {
                    return false;
                }
                device.Advance(step);
                return true;
            },
            device);
    }

    // Everything the device has been given so far: what it played and what it still holds.
    static Samples Given(const FakeAudioDevice& device) {
        return Joined(device.Heard(), device.Queued());
    }

    FakeAudioDevice device_;
    Waits waits_;
    std::function<void()> onWait_;
    bool ending_ = false;
    const Samples short_ = ToneSamples(kShort);
    const Samples long_ = ToneSamples(kLong);
};

// The device is open only from a cue to kGrace after its end: a silent game keeps no
// stream and no audio thread.
TEST_F(SdlCuePlayerTest, DeviceIsOpenFromACueToItsGraceTimeAfter) {
    SdlCuePlayer player = MakePlayer();
    // A cue that cannot be played opens nothing.
    player.PlayFile("missing.wav", CueMode::Asynchronous);
    EXPECT_FALSE(device_.IsOpen());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        player.PlayFile("short.wav", CueMode::Asynchronous);
        EXPECT_TRUE(player.DeviceOpen());
        EXPECT_TRUE(device_.IsOpen());
        EXPECT_EQ(device_.Opens(), round);
        // 20 ms of lead-in, 400 ms of cue, then 1 s of grace.
        device_.Advance(milliseconds(1419));
        EXPECT_TRUE(device_.IsOpen()) << "closed before the grace time was over";
        EXPECT_EQ(player.QueuedBytes(), 0u);
        device_.Advance(milliseconds(1));
        EXPECT_FALSE(device_.IsOpen()) << "still open after the grace time";
        EXPECT_FALSE(player.DeviceOpen());
    }
    EXPECT_EQ(device_.Heard(), Joined(Fresh(short_), Fresh(short_)));
}

// The cues of one action come within the grace time of each other and find the device
// open; the grace time then runs from the last one's end.
TEST_F(SdlCuePlayerTest, NextCueWithinTheGraceTimeFindsTheDeviceOpen) {
    SdlCuePlayer player = MakePlayer();
    player.PlayFile("short.wav", CueMode::Asynchronous);
    device_.Advance(milliseconds(1000));
    // On the open device, with no lead-in: from 1 s to 1.4 s.
    player.PlayFile("short.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kShort});
    EXPECT_EQ(device_.Opens(), 1);
    device_.Advance(milliseconds(999)); // 2.399 s
    EXPECT_TRUE(device_.IsOpen());
    device_.Advance(milliseconds(1));
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Opens(), 1);
}

// A device that runs slow is not closed on what it still has to play: the grace time
// starts again until it has taken everything.
TEST_F(SdlCuePlayerTest, SlowDeviceIsClosedOnlyOnceItHasPlayedEverything) {
    SdlCuePlayer player = MakePlayer();
    device_.Stall(true);
    player.PlayFile("short.wav", CueMode::Asynchronous);
    // The grace time is over at 1.42 s, but nothing was played.
    device_.Advance(milliseconds(1420));
    EXPECT_TRUE(device_.IsOpen());
    EXPECT_EQ(player.QueuedBytes(), QueueBytesFor(kShort + kLeadIn));
    device_.Stall(false); // it plays from 1.42 s to 1.84 s; 1 s of grace from 1.42 s
    device_.Advance(milliseconds(999));
    EXPECT_TRUE(device_.IsOpen());
    device_.Advance(milliseconds(1));
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Heard(), Fresh(short_));
}

// Whatever format the file is in, a synchronous cue lasts as long as the file does: it is
// converted to the device's format, never played fast or slow. The window is given the
// whole cue at once, to sleep through until an event comes: no polling. (The device stays
// open from one to the next, so only the first opens it and has the lead-in.)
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
        const auto start = device_.Elapsed();
        const std::size_t heardBefore = device_.Heard().size();
        player.PlayFile(name, CueMode::Synchronous);
        const bool first = &format == formats;
        const milliseconds lasts = first ? kShort + kLeadIn : kShort;
        EXPECT_EQ(waits_, Waits{lasts});
        EXPECT_EQ(device_.Elapsed() - start, lasts);
        EXPECT_EQ(player.QueuedBytes(), 0u);
        EXPECT_EQ(device_.Heard().size() - heardBefore,
                  short_.size() + (first ? kLeadInSamples : 0));
    }
    // The file in the device's own format is played as it is.
    EXPECT_EQ(Head(device_.Heard(), kLeadInSamples + short_.size()), Fresh(short_));
}

TEST_F(SdlCuePlayerTest, SecondSynchronousCueAlsoWaitsItsLength) {
    // The cache holds the converted cue; playing it again is the same wait.
    SdlCuePlayer player = MakePlayer();
    player.PlayFile("short.wav", CueMode::Synchronous);
    player.PlayFile("short.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, (Waits{kShort + kLeadIn, kShort}));
    EXPECT_EQ(device_.Elapsed(), kShort * 2 + kLeadIn);
    EXPECT_EQ(device_.Heard(), Joined(Fresh(short_), short_));
}

TEST_F(SdlCuePlayerTest, AsynchronousCueReturnsAtOnceAndPlaysOn) {
    SdlCuePlayer player = MakePlayer();
    player.PlayFile("long.wav", CueMode::Asynchronous);
    EXPECT_TRUE(waits_.empty());
    EXPECT_EQ(device_.Elapsed(), milliseconds(0));
    EXPECT_EQ(player.QueuedBytes(), QueueBytesFor(kLong + kLeadIn));
    // Half a second later the lead-in and 480 ms of it have been played.
    device_.Advance(milliseconds(500));
    EXPECT_EQ(player.QueuedBytes(), QueueBytesFor(milliseconds(1520)));
    EXPECT_EQ(device_.Heard(), Fresh(Head(long_, 22050 - kLeadInSamples)));
}

// 310 ms into the long cue (after its lead-in) another comes: the long one fades out from the
// sample the device was at, mixed into the start of the next, which is played whole.
TEST_F(SdlCuePlayerTest, NewCueCutsOffTheOneStillSounding) {
    struct Case {
        const char* label;
        const char* next;
        CueMode mode;
        bool playable;
    };
    const Case cases[] = {
        // Waits for its own end only, not for the rest of the long cue.
        {"sync after async", "short.wav", CueMode::Synchronous, true},
        {"async after async", "short.wav", CueMode::Asynchronous, true},
        // A cue that cannot be played still silences the earlier one: it fades out.
        {"missing after async", "missing.wav", CueMode::Asynchronous, false},
        {"missing sync after async", "missing.wav", CueMode::Synchronous, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeAudioDevice device;
        waits_.clear();
        SdlCuePlayer player = MakePlayer(device);
        player.PlayFile("long.wav", CueMode::Asynchronous);
        device.Advance(kLeadIn + kCutAt);
        player.PlayFile(c.next, c.mode);
        const Samples next = c.playable ? short_ : Samples{};
        EXPECT_EQ(Given(device), Joined(Fresh(Head(long_, kCutAtSample)),
                                        CutOver(long_, kCutAtSample, next, kFadeSamples)));
        const bool waited = c.playable && c.mode == CueMode::Synchronous;
        EXPECT_EQ(waits_, waited ? Waits{kShort} : Waits{});
        EXPECT_EQ(player.QueuedBytes(), waited       ? 0u
                                        : c.playable ? QueueBytesFor(kShort)
                                                     : kFadeSamples * 2);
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
            player.PlayFile(name, mode);
            const std::string out = ::testing::internal::GetCapturedStdout();
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(waits_.empty());
            EXPECT_EQ(device_.Opens(), 0);
            EXPECT_EQ(out, "");
            EXPECT_EQ(err, "");
        }
    }
    // The player is not put out by them: a good cue still plays its full length.
    player.PlayFile("short.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kShort + kLeadIn});
    EXPECT_EQ(device_.Heard(), Fresh(short_));
}

// A cue of the game is played from the file the cue table names for it.
TEST_F(SdlCuePlayerTest, CueIsPlayedFromItsOwnFile) {
    WriteWav(dir_ / "op.wav", kGameFormat, milliseconds(250));
    SdlCuePlayer player = MakePlayer();
    player.PlayCue(Cue::LetterOpens, CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{milliseconds(250) + kLeadIn});
    EXPECT_EQ(device_.Heard(), Fresh(ToneSamples(milliseconds(250))));
    // No file holds the new word's cue here: silence, at once.
    player.PlayCue(Cue::NewWord, CueMode::Synchronous);
    EXPECT_EQ(waits_.size(), 1u);
    EXPECT_EQ(player.QueuedBytes(), 0u);
}

TEST_F(SdlCuePlayerTest, FileThatAppearsLaterIsPlayed) {
    SdlCuePlayer player = MakePlayer();
    player.PlayFile("late.wav", CueMode::Synchronous);
    EXPECT_TRUE(waits_.empty());
    WriteWav(dir_ / "late.wav", kGameFormat, kShort);
    player.PlayFile("late.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kShort + kLeadIn});
}

// A device that stops taking audio must not hold the game: past the cue's length the wait
// looks every 4 ms, up to kMaxOverrun (150 ms: 37 looks of 4 ms, one of 2), and then what
// is left is dropped, but for the fade of the cue from where the device stopped. (The
// device is open already: no lead-in.)
TEST_F(SdlCuePlayerTest, StalledDeviceDoesNotHoldASynchronousCue) {
    SdlCuePlayer player = MakePlayer();
    player.PlayFile("short.wav", CueMode::Synchronous);
    waits_.clear();
    device_.Stall(true);
    player.PlayFile("long.wav", CueMode::Synchronous);
    Waits expected{kLong};
    expected.insert(expected.end(), 37, milliseconds(4));
    expected.push_back(milliseconds(2));
    EXPECT_EQ(waits_, expected);
    EXPECT_EQ(device_.Elapsed(), kLeadIn + kShort + milliseconds(2150));
    EXPECT_EQ(device_.Queued(), CutOver(long_, 0, {}, kFadeSamples));
}

// An Esc or a close 310 ms into a synchronous cue: the window's wait says the program is
// ending, and the cue stops there, fading out.
TEST_F(SdlCuePlayerTest, SynchronousCueStopsWhenTheProgramEnds) {
    SdlCuePlayer player = MakePlayer();
    onWait_ = [this] {
        device_.Advance(kLeadIn + kCutAt);
        ending_ = true;
    };
    player.PlayFile("long.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kLong + kLeadIn});
    EXPECT_EQ(device_.Elapsed(), kLeadIn + kCutAt);
    EXPECT_EQ(Given(device_), Joined(Fresh(Head(long_, kCutAtSample)),
                                     CutOver(long_, kCutAtSample, {}, kFadeSamples)));
}

// The end of the player cuts off the cue still sounding: it waits for the fade and the
// silence after it alone (38 ms, slept in steps of 1 ms), not for the rest of the cue, and
// closes the device. The fade has then been taken whole; what the server still holds when
// the stream goes is silence.
TEST_F(SdlCuePlayerTest, ClosingDoesNotWaitForTheCueStillSounding) {
    {
        SdlCuePlayer player = MakePlayer();
        player.PlayFile("long.wav", CueMode::Asynchronous);
        device_.Advance(kLeadIn + kCutAt);
    }
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Elapsed(), kLeadIn + kCutAt + kEndTail);
    EXPECT_EQ(device_.Heard(),
              Joined(Fresh(Head(long_, kCutAtSample)),
                     CutOver(long_, kCutAtSample, Samples(kEndTailSamples, 0), kFadeSamples)));
}

// A game that ends with no cue sounding waits for nothing and closes the device at once.
TEST_F(SdlCuePlayerTest, ClosingAfterTheCueHasEndedWaitsForNothing) {
    {
        SdlCuePlayer player = MakePlayer();
        player.PlayFile("short.wav", CueMode::Synchronous);
        EXPECT_TRUE(device_.IsOpen());
    }
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Elapsed(), kLeadIn + kShort);
    EXPECT_EQ(device_.Heard(), Fresh(short_));
}

// With no sound server a cue is silence, a synchronous one as long as its file, and the
// player is not put off the device: each later cue asks for it again, and once the server
// is back the next cue is heard.
TEST_F(SdlCuePlayerTest, CueAfterAnOutageFindsTheDeviceAgain) {
    SdlCuePlayer player = MakePlayer();
    device_.FailOpens(true);
    player.PlayFile("short.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kShort});
    EXPECT_EQ(device_.Elapsed(), kShort);
    player.PlayFile("short.wav", CueMode::Asynchronous);
    EXPECT_EQ(device_.OpenTries(), 2);
    EXPECT_FALSE(player.DeviceOpen());
    EXPECT_TRUE(device_.Heard().empty());
    device_.FailOpens(false); // the server is back
    waits_.clear();
    player.PlayFile("short.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kShort + kLeadIn});
    EXPECT_EQ(device_.OpenTries(), 3);
    EXPECT_EQ(device_.Heard(), Fresh(short_));
}

// The device opens on its own thread, and the window does not wait for it. A synchronous cue
// lasts its own length, from when it was asked for, whenever the server answers: a device
// that opens within 130 ms (kOpenWait) of the cue's call starts the cue then, lead-in first,
// and the wait runs on to the cue's end (within the 150 ms a synchronous cue may overrun);
// the device's thread may first be busy closing the device. One that opens later, or never,
// leaves the cue silent, and the next cue within the grace time finds the device it opened.
TEST_F(SdlCuePlayerTest, SoundServerThatDoesNotAnswerMakesTheCueSilence) {
    struct Case {
        const char* label;
        milliseconds busy;                  // before the device's thread starts the opening
        std::optional<milliseconds> answer; // the server's answer after that; none: never
        Waits waits;
        milliseconds lasts;
        bool heard;
    };
    const milliseconds none{0};
    const Case cases[] = {
        // Opened at 20 ms: lead-in and cue end at 440 ms.
        {"answers in 20 ms", none, milliseconds(20), Waits{kShort, milliseconds(40)},
         milliseconds(440), true},
        // Opened at 130 ms: the cue ends at 550 ms, the longest a 400-ms cue may last.
        {"answers in 130 ms", none, milliseconds(130), Waits{kShort, milliseconds(150)},
         milliseconds(550), true},
        {"answers in 131 ms", none, milliseconds(131), Waits{kShort}, kShort, false},
        // Opened at 120 ms, after a closing: the cue ends at 540 ms.
        {"busy 100 ms, answers in 20", milliseconds(100), milliseconds(20),
         Waits{kShort, milliseconds(140)}, milliseconds(540), true},
        {"busy 120 ms, answers in 20", milliseconds(120), milliseconds(20), Waits{kShort}, kShort,
         false},
        {"never answers", none, std::nullopt, Waits{kShort}, kShort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeAudioDevice device;
        device.HoldTasks(true);
        Waits waits;
        bool answered = false;
        SdlCuePlayer player(
            dir_,
            [&](milliseconds step) {
                waits.push_back(step);
                if (c.answer && !answered) {
                    answered = true;
                    device.Advance(c.busy);
                    device.OnOpen([&device, &c] { device.Advance(*c.answer); });
                    device.RunHeldTasks();
                    device.Advance(step - c.busy - *c.answer);
                } else {
                    device.Advance(step);
                }
                return true;
            },
            device);
        player.PlayFile("short.wav", CueMode::Synchronous);
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(device.Elapsed(), c.lasts);
        EXPECT_EQ(device.Heard(), c.heard ? Fresh(short_) : Samples{});
        if (!c.answer) {
            // A cue that comes while the device is still opening waits with it; no second
            // opening is asked for.
            player.PlayFile("short.wav", CueMode::Asynchronous);
            EXPECT_EQ(device.HeldTasks(), 1u);
            device.HoldTasks(false);
            device.RunHeldTasks(); // it opens now, and plays the waiting cue
            EXPECT_EQ(device.Queued(), Fresh(short_));
            continue;
        }
        if (!c.heard) {
            continue;
        }
        EXPECT_TRUE(device.IsOpen());
        // The next cue finds the device open: no lead-in, no wait beyond its length.
        waits.clear();
        player.PlayFile("short.wav", CueMode::Synchronous);
        EXPECT_EQ(waits, Waits{kShort});
        EXPECT_EQ(device.Opens(), 1);
    }
}

// A server stopped for seconds while the device was being opened answers at last, 30 ms
// after another cue was played: that cue has waited 30 ms for it, not seconds, and starts
// then; the first one, long over, is not played.
TEST_F(SdlCuePlayerTest, CueThatCameWhileTheServerWasAskedStartsWhenItAnswers) {
    SdlCuePlayer player = MakePlayer();
    device_.OnOpen([this, &player] {
        device_.Advance(milliseconds(2970)); // the server, stopped, holds the opening
        player.PlayFile("short.wav", CueMode::Asynchronous);
        device_.Advance(milliseconds(30));
    });
    player.PlayFile("long.wav", CueMode::Asynchronous); // asks for the device at 0 ms
    EXPECT_EQ(device_.OpenTries(), 1);
    EXPECT_EQ(device_.Elapsed(), milliseconds(3000));
    EXPECT_EQ(device_.Queued(), Fresh(short_));
}

// A sound server that answers only after the game has ended finds nothing of the player:
// the end does not wait for it past its bound, and what comes back touches nothing.
TEST_F(SdlCuePlayerTest, SoundServerThatAnswersAfterTheEndTouchesNothing) {
    auto player = std::make_unique<SdlCuePlayer>(dir_, nullptr, device_);
    bool ended = false;
    device_.OnOpen([&] {
        player.reset(); // the game ends while the server is being asked
        ended = true;
    });
    player->PlayFile("short.wav", CueMode::Asynchronous);
    EXPECT_TRUE(ended);
    EXPECT_EQ(device_.Opens(), 1);
    EXPECT_TRUE(device_.Queued().empty()) << "a cue was queued for a game that has ended";
    device_.Advance(milliseconds(2000)); // no alarm was set by it either
    EXPECT_TRUE(device_.Heard().empty());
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

// Plays a cue. A watchdog fails the test if the call has not returned within kHung of the
// machine's clock, and then calls `release` to let go whatever it waits on. (The call itself
// stays on this thread: the game makes every call from its one thread.)
void PlayOrFail(SdlCuePlayer& player, const std::string& name, CueMode mode,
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
    player.PlayFile(name, mode);
    returned.set_value();
    watchdog.join();
    if (hung) {
        ADD_FAILURE() << name << " held the game for more than " << kHung.count() << " ms";
    }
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
    constexpr WavFormat kSmall{"u8 mono 8 kHz", 1, 1, 8000, 8};
    WriteWav(dir_ / "overlong.wav", kSmall,
             std::chrono::duration_cast<milliseconds>(kLongestCue) + milliseconds(1000));
    const char* const names[] = {"pipe.wav",   "held-pipe.wav", "zero.wav",    "urandom.wav",
                                 "folder.wav", "oversize.wav",  "overlong.wav"};
    SdlCuePlayer player = MakePlayer();
    // The device is open from here on: no cue below has the lead-in.
    player.PlayFile("short.wav", CueMode::Synchronous);
    for (const char* name : names) {
        for (CueMode mode : {CueMode::Synchronous, CueMode::Asynchronous}) {
            SCOPED_TRACE(std::string(name) + (mode == CueMode::Synchronous ? " sync" : " async"));
            player.PlayFile("long.wav", CueMode::Asynchronous);
            waits_.clear();
            const auto before = device_.Elapsed();
            PlayOrFail(player, name, mode, [&] { letGo(dir_ / name); });
            EXPECT_TRUE(waits_.empty());
            EXPECT_EQ(device_.Elapsed(), before);
            // Silence, and the cue that was sounding is cut off as by any new cue: here
            // before the device took any of it.
            EXPECT_EQ(device_.Queued(), CutOver(long_, 0, {}, kFadeSamples));
            device_.Advance(milliseconds(10)); // the fade is played
            EXPECT_EQ(player.QueuedBytes(), 0u);
        }
    }
    if (const int fd = heldPipe.exchange(-1); fd >= 0) {
        ::close(fd);
    }
    // The longest cue allowed still plays to its end: the cap is not set too low.
    WriteWav(dir_ / "longest.wav", kSmall, kLongestCue);
    player.PlayFile("longest.wav", CueMode::Asynchronous);
    EXPECT_EQ(player.QueuedBytes(), QueueBytesFor(kLongestCue));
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
    EXPECT_EQ(device_.Queued(), Fresh(short_));
    EXPECT_LT(PeakVirtualKb() - before, 256 * 1024) << "kB of address space reserved";
    // Played from memory the second time, and as long as the file is.
    player.PlayFile("lying.wav", CueMode::Synchronous);
    EXPECT_EQ(waits_, Waits{kShort});
}

// A cue is remembered only while its file stays the same: a file rewritten, swapped for a
// pipe or put back while the game runs is played as it now is.
TEST_F(SdlCuePlayerTest, CueFileChangedWhileTheGameRunsIsReadAgain) {
    SdlCuePlayer player = MakePlayer();
    const auto waitsOfPlaying = [&player, this] {
        waits_.clear();
        PlayOrFail(player, "cue.wav", CueMode::Synchronous,
                   [this] { ReleaseReader(dir_ / "cue.wav"); });
        return waits_;
    };
    WriteWav(dir_ / "cue.wav", kGameFormat, kShort);
    EXPECT_EQ(waitsOfPlaying(), Waits{kShort + kLeadIn}); // it opens the device
    // Rewritten in place, twice as long.
    WriteWav(dir_ / "cue.wav", kGameFormat, kShort * 2);
    EXPECT_EQ(waitsOfPlaying(), Waits{kShort * 2});
    // A pipe in its place.
    std::filesystem::remove(dir_ / "cue.wav");
    ASSERT_EQ(::mkfifo((dir_ / "cue.wav").c_str(), 0600), 0);
    EXPECT_EQ(waitsOfPlaying(), Waits{});
    // A short cue renamed over the pipe.
    WriteWav(dir_ / "next.wav", kGameFormat, kShort);
    std::filesystem::rename(dir_ / "next.wav", dir_ / "cue.wav");
    EXPECT_EQ(waitsOfPlaying(), Waits{kShort});
}

} // namespace
} // namespace kvarlin
