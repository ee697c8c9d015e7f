// The cue player on SDL's own devices, where the machine's clock runs: nothing here is
// timed, each check waits for the state it expects (up to a deadline far beyond the
// player's own times), so that a loaded machine makes the tests slower, not wrong.
#include "audio/sdl_cue_player.h"
#include "test_wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kvarlin {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kShort{400};
// Far more than any state below takes to come.
constexpr std::chrono::seconds kDeadline{20};

// Sets an environment variable for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            before_ = before;
            had_ = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, before_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string before_;
    bool had_ = false;
};

// Whether `done` comes true before kDeadline, looking every 10 ms.
template <typename Condition> bool Eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

class SdlAudioDeviceTest : public CueFolderTest {
protected:
    void SetUp() override {
        CueFolderTest::SetUp();
        WriteWav(dir_ / "short.wav", kGameFormat, kShort);
    }

    // Whether the file that SDL's disk driver wrote holds short.wav's samples whole, in a row.
    static testing::AssertionResult HoldsTheShortCueWhole(const std::filesystem::path& output) {
        std::ifstream in(output, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> played(bytes.size() / 2);
        std::memcpy(played.data(), bytes.data(), played.size() * 2);
        const std::vector<std::int16_t> cue = ToneSamples(kShort);
        if (std::search(played.begin(), played.end(), cue.begin(), cue.end()) != played.end()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the device played " << played.size() << " samples, none of them the cue whole";
    }

    // The window's wait, as the game's is: it sleeps for the time asked.
    static bool Sleep(milliseconds step) {
        std::this_thread::sleep_for(step);
        return true;
    }
};

// SDL's disk driver writes what the device plays to a file: the cue is there sample for
// sample, and the device closes by itself once the cue and its grace time are over.
TEST_F(SdlAudioDeviceTest, CueReachesTheDeviceAsItIsAndTheDeviceClosesOnceIdle) {
    const std::filesystem::path output = dir_ / "device.raw";
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
        SdlCuePlayer player(dir_, Sleep);
        EXPECT_EQ(player.DriverName(), "") << "SDL's audio started before any cue";
        EXPECT_FALSE(player.DeviceOpen());
        player.PlayFile("short.wav", CueMode::Asynchronous);
        // Opened on the device's own thread.
        EXPECT_TRUE(Eventually([&player] { return player.DeviceOpen(); }));
        EXPECT_EQ(player.DriverName(), "disk");
        EXPECT_TRUE(Eventually([&player] { return player.QueuedBytes() == 0; }));
        EXPECT_TRUE(Eventually([&player] { return !player.DeviceOpen(); }))
            << "the device stayed open";
    }
    EXPECT_TRUE(HoldsTheShortCueWhole(output));
}

// A driver that no system has stands for a machine without sound: a synchronous cue still
// lasts its length, by the clock alone, and the player is not pinned to SDL's silent driver.
// Once a driver can be had (here SDL's disk writer, as a sound server that has come back),
// the next cue plays on it.
TEST_F(SdlAudioDeviceTest, CueWithoutADeviceLastsItsLengthAndTheNextOneFindsTheDevice) {
    const std::filesystem::path output = dir_ / "device.raw";
    std::vector<milliseconds> waits;
    auto player = std::make_unique<SdlCuePlayer>(dir_, [&waits](milliseconds step) {
        waits.push_back(step);
        return Sleep(step);
    });
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        const auto start = std::chrono::steady_clock::now();
        player->PlayFile("short.wav", CueMode::Synchronous);
        EXPECT_GE(std::chrono::steady_clock::now() - start, kShort);
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits.front(), kShort); // the whole cue, at once
        EXPECT_FALSE(player->DeviceOpen());
        EXPECT_NE(player->DriverName(), "dummy");
    }
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
    player->PlayFile("short.wav", CueMode::Asynchronous);
    EXPECT_TRUE(Eventually([&player] { return player->DeviceOpen(); }));
    EXPECT_EQ(player->DriverName(), "disk");
    EXPECT_TRUE(Eventually([&player] { return player->QueuedBytes() == 0; }));
    player.reset();
    EXPECT_TRUE(HoldsTheShortCueWhole(output))
        << "the cue after the outage did not reach the device";
}

} // namespace
} // namespace kvarlin
