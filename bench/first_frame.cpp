// kvarlin-first-frame [--settle MS] PROGRAM [ARGS...]
// Starts PROGRAM on the X display of $DISPLAY and waits for the first frame of its window:
// the moment a mapped top-level window first shows more than one colour, which is when
// the toolkit has drawn its widgets into it. Prints the time from the start of the process
// in milliseconds and its peak resident memory (VmHWM) in kB at that moment, and with
// --settle, its peak resident memory MS milliseconds later; then ends the program.
// Exit status 2 when no frame comes within 30 s, 3 when the program ends first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // a window may vanish or be unviewable while it is being looked at
}

long PeakMemoryKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// More than one pixel value in the window: something has been drawn.
bool HasDrawn(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width < 2 || attributes.height < 2) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    bool drawn = false;
    for (int y = 0; y < attributes.height && !drawn; y += 2) {
        for (int x = 0; x < attributes.width; x += 2) {
            if (XGetPixel(image, x, y) != first) {
                drawn = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return drawn;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = -1;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMs = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvarlin-first-frame [--settle MS] PROGRAM [ARGS...]\n");
        return 64;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kvarlin-first-frame: cannot open the display\n");
        return 64;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        std::perror("kvarlin-first-frame: exec");
        _exit(127);
    }
    if (pid < 0) {
        std::perror("kvarlin-first-frame: fork");
        return 64;
    }

    Window mapped = 0;
    const auto deadline = start + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && mapped == 0) {
                mapped = event.xmap.window;
            }
        }
        if (mapped != 0 && HasDrawn(display, mapped)) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            const long peak = PeakMemoryKb(pid);
            if (settleMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
                const long settled = PeakMemoryKb(pid);
                Stop(pid);
                std::printf("%.2f %ld %ld\n", ms, peak, settled);
                return 0;
            }
            Stop(pid);
            std::printf("%.2f %ld\n", ms, peak);
            return 0;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "kvarlin-first-frame: %s ended before its first frame\n", argv[1]);
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    Stop(pid);
    std::fprintf(stderr, "kvarlin-first-frame: no frame from %s within 30 s\n", argv[1]);
    return 2;
}
