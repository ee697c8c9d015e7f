#pragma once

#include "rules/texts.h"

#include <cstdint>
#include <optional>

// The ranks of one game. rankCounter rises by one per solved word; on reaching a step's
// counter the player hears the fanfare and reads the step's message instead of the
// ordinary congratulation. The two lower steps give a new rank and move the counter one
// further, so the solved word that takes a step is the one numbered its `reached` less the
// steps below it; the top step keeps the rank and the counter and offers a new game.
namespace kvarlin {

struct RankStep {
    std::int16_t reached; // the rankCounter that takes this step
    std::int16_t movedTo; // rankCounter afterwards
    const char32_t* rank; // the new rank; nullptr keeps the old one
    const char32_t* message;
    bool top; // the top rank: the question «Новая игра?» follows
};

inline constexpr RankStep kRankLadder[] = {
    {5, 6, kMasterRank, kMasterRankText, false},
    {12, 13, kExpertRank, kExpertRankText, false},
    {20, 20, nullptr, kTopRankText, true},
};

// The step that `rankCounter` takes, if any.
inline std::optional<RankStep> RankStepAt(std::int16_t rankCounter) {
    for (const RankStep& step : kRankLadder) {
        if (step.reached == rankCounter) {
            return step;
        }
    }
    return std::nullopt;
}

} // namespace kvarlin
