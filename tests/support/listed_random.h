#pragma once

#include "rules/random_source.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kvarlin::quiet {

// The random numbers of a test, listed in advance and given in order, so that every draw of
// the rules is known. Once they are all given the list starts again (StartAgain), or the
// next draw is refused (Refuse): `whenOut` is called, and unless it throws a
// NoListedValue does, so that a test never runs on a value it did not choose.
class ListedRandom final : public RandomSource {
public:
    enum class AtEnd { Refuse, StartAgain };
    struct NoListedValue : std::out_of_range {
        NoListedValue() : std::out_of_range("the rules drew a random number and none is listed") {}
    };

    explicit ListedRandom(std::vector<double> values = {}, AtEnd atEnd = AtEnd::Refuse)
        : values_(std::move(values)), atEnd_(atEnd) {}

    double RandomUnit() override {
        if (next_ == values_.size() && atEnd_ == AtEnd::StartAgain) {
            next_ = 0;
        }
        if (next_ == values_.size()) {
            if (whenOut) {
                whenOut();
            }
            throw NoListedValue();
        }
        ++draws;
        return values_[next_++];
    }
    void Reseed() override {
        ++reseeds;
        if (onReseed) {
            onReseed();
        }
    }

    // These values from now on, from the first.
    void List(std::vector<double> values) {
        values_ = std::move(values);
        next_ = 0;
    }
    // One more value after those listed.
    void Add(double value) { values_.push_back(value); }

    std::size_t draws = 0; // values given
    int reseeds = 0;
    std::function<void()> onReseed;
    std::function<void()> whenOut;

private:
    std::vector<double> values_;
    AtEnd atEnd_;
    std::size_t next_ = 0;
};

} // namespace kvarlin::quiet
