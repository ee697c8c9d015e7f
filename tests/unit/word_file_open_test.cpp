// words.dat is opened once, checked through that descriptor and read from it: what lies in
// its place decides the start-up box, and nothing put there can make start-up wait.
#include "base/utf8.h"
#include "rules/game.h"
#include "support/program_dir.h"
#include "support/quiet_world.h"
#include "wordlist/word_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kvarlin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for any loaded machine to open and fstat one file; a read that would wait
// for a pipe's writer waits for ever, so it cannot pass.
constexpr auto kNoWait = 10s;

const std::u32string kNotFound = U"Не найден файл со словами words.dat.";
const std::u32string kUnreadable = U"Файл со словами words.dat не читается.";
const std::u32string kFolder = U"Файл со словами words.dat не читается: на его месте папка.";

// Lets go a reader that waits for a writer on a pipe named `fifo`.
void ReleaseReader(const fs::path& fifo) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        ::close(writer);
    }
}

// Runs `work` on a thread of its own and fails the test if it has not ended within
// kNoWait; `release` then lets go whatever it waits on.
void WithinDeadline(const std::function<void()>& work, const std::function<void()>& release) {
    auto done = std::async(std::launch::async, work);
    while (done.wait_for(kNoWait) == std::future_status::timeout) {
        ADD_FAILURE() << "still waiting after " << kNoWait.count() << " s";
        release();
    }
    done.get();
}

// The start-up box for what the program directory holds as words.dat, or "" for none.
std::u32string StartUpMessage(const fs::path& dir) {
    quiet::QuietView view;
    quiet::QuietHost host(dir);
    quiet::SilentCues cues;
    quiet::SeededRandom random;
    Game game(view, host, cues, random);
    WithinDeadline([&] { game.Load(); }, [&] { ReleaseReader(dir / "words.dat"); });
    return view.messages > 0 ? view.lastMessage : U"";
}

// The same as StartUpMessage, read by a user who is not the file's owner; root reads
// everything, so as root the check runs in a child with the uid of nobody.
std::u32string StartUpMessageAsStranger(const fs::path& dir) {
    if (::geteuid() != 0) {
        return StartUpMessage(dir);
    }
    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return U"";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(2);
        }
        const std::u32string text = StartUpMessage(dir);
        const auto size = text.size() * sizeof(char32_t);
        ::_exit(::write(out[1], text.data(), size) == static_cast<ssize_t>(size) ? 0 : 3);
    }
    ::close(out[1]);
    std::u32string text;
    char32_t c;
    while (::read(out[0], &c, sizeof c) == static_cast<ssize_t>(sizeof c)) {
        text += c;
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return text;
}

TEST(WordFileOpen, WhatLiesInPlaceOfWordsDatDecidesTheBox) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& dir)> make;
        std::u32string message;
        bool asStranger = false;
    };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, kNotFound},
        {"a link that leads nowhere",
         [](const fs::path& dir) { fs::create_symlink(dir / "gone.dat", dir / "words.dat"); },
         kNotFound},
        {"a loop of links",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "other.dat", dir / "words.dat");
             fs::create_symlink(dir / "words.dat", dir / "other.dat");
         },
         kUnreadable},
        {"a file the user may not read",
         [](const fs::path& dir) {
             std::ofstream(dir / "words.dat") << *ScrambleText(U"кот\r\nдом");
             fs::permissions(dir / "words.dat", fs::perms::none);
         },
         kUnreadable, true},
        {"a pipe",
         [](const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "words.dat").c_str(), 0600), 0); },
         kUnreadable},
        {"a link to a device",
         [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "words.dat"); },
         kUnreadable},
        {"a folder", [](const fs::path& dir) { fs::create_directory(dir / "words.dat"); }, kFolder},
        {"a link to a folder",
         [](const fs::path& dir) { fs::create_directory_symlink("/", dir / "words.dat"); },
         kFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const quiet::ProgramDir programDir("open-words");
        c.make(programDir.Path());
        const std::u32string message = c.asStranger ? StartUpMessageAsStranger(programDir.Path())
                                                    : StartUpMessage(programDir.Path());
        EXPECT_TRUE(message == c.message)
            << "got «" << ToUtf8(message) << "», not «" << ToUtf8(c.message) << "»";
    }
}

// A pipe swapped with the real file again and again, as fast as the kernel allows: each
// start-up reads either the whole real file or refuses the pipe, and none of them waits.
// With a check by path and a separate open, some of these starts would wait on the pipe.
TEST(WordFileOpen, PipeSwappedInAtAnyMomentIsRefusedWithoutWaiting) {
    const quiet::ProgramDir programDir("swap-words");
    const fs::path& dir = programDir.Path();
    programDir.WriteWords({U"кот", U"дом", U"сад"});
    std::string real;
    {
        const FileBytes first = ReadWholeFile(dir / "words.dat");
        ASSERT_EQ(first.problem, ReadProblem::None);
        real = first.bytes;
    }
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop) {
            if (::renameat2(AT_FDCWD, (dir / "words.dat").c_str(), AT_FDCWD,
                            (dir / "pipe.dat").c_str(), RENAME_EXCHANGE) == 0) {
                ++swaps;
            }
        }
    });
    while (swaps < 100) {
        std::this_thread::yield();
    }
    const auto stopSwapping = [&] {
        stop = true;
        if (swapper.joinable()) {
            swapper.join();
        }
    };
    WithinDeadline(
        [&] {
            for (int start = 0; start < 3000; ++start) {
                const FileBytes file = ReadWholeFile(dir / "words.dat");
                if (file.problem == ReadProblem::None) {
                    EXPECT_EQ(file.bytes, real);
                } else {
                    EXPECT_EQ(file.problem, ReadProblem::Unreadable);
                }
            }
        },
        [&] {
            stopSwapping();
            ReleaseReader(dir / "words.dat");
            ReleaseReader(dir / "pipe.dat");
        });
    stopSwapping();
}

} // namespace
} // namespace kvarlin
