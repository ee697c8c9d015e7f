// The synthesiser's oscillators, held against a finer reckoning of the same cues.

#include "cue_synth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kvarlin::cues::CueFile;
using kvarlin::cues::MakeCues;
using kvarlin::cues::PhaseSum;

// A cue that sums its phase in double and one that sums it in long double may part by the
// rounding of the last bit of a sample, never more. A phase that jumps (a wrap by a multiple
// of 2 pi that is not a whole number of cycles of some partial) puts a step into that
// partial from the jump on, and the two renderings then part by as much as that partial's
// level: hundreds of steps of a 16-bit sample in new.wav.
TEST(CueSynth, EveryCueFollowsAnUnbrokenPhase) {
    const std::vector<CueFile> made = MakeCues(PhaseSum::kDouble);
    const std::vector<CueFile> reference = MakeCues(PhaseSum::kLongDouble);
    ASSERT_EQ(made.size(), reference.size());
    for (std::size_t c = 0; c < made.size(); ++c) {
        SCOPED_TRACE(std::string(kvarlin::CueFileName(made[c].cue)));
        ASSERT_EQ(made[c].cue, reference[c].cue);
        ASSERT_EQ(made[c].pcm.size(), reference[c].pcm.size());
        int worst = 0;
        std::size_t worstAt = 0;
        for (std::size_t n = 0; n < made[c].pcm.size(); ++n) {
            const int apart = std::abs(made[c].pcm[n] - reference[c].pcm[n]);
            if (apart > worst) {
                worst = apart;
                worstAt = n;
            }
        }
        EXPECT_LE(worst, 1) << "at sample " << worstAt << " (" << worstAt * 1000 / 44100 << " ms)";
    }
}

} // namespace
