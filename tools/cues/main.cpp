// kvarlin-cues OUTDIR: writes the game's eight sound cues into OUTDIR.

#include "cue_synth.h"

#include <filesystem>
#include <fstream>
#include <iostream>

// Exit code 2 means wrong usage, 1 a folder or file that failed. The first failure ends the run,
// and cues written before it stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kvarlin-cues OUTDIR\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    // With an error code the call reports failure without throwing; a folder that already exists
    // is no error.
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::cerr << "kvarlin-cues: cannot create " << outDir << ": " << error.message() << '\n';
        return 1;
    }
    for (const auto& cue : kvarlin::cues::MakeCues()) {
        const auto bytes = kvarlin::cues::EncodeWav(cue.pcm);
        const auto path = outDir / kvarlin::CueFileName(cue.cue);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the test after it also catches a write that fails only
        // then.
        out.close();
        if (!out) {
            std::cerr << "kvarlin-cues: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
