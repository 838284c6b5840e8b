#pragma once

// What the random-use tests share: a replayable stream of choices, and a trail of the last
// actions for the failure message.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <iostream>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/Testing.h"

namespace robustness {

// ROBUSTNESS_SEED replays another run, ROBUSTNESS_ACTIONS lengthens or shortens it; the
// programs themselves read no environment.
inline std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    return *end == '\0' ? value : fallback;
}

// The choices of one run, all drawn from one seed. Draws are plain arithmetic on the
// generator's output, so a seed gives the same actions with any standard library. What the
// list box's type-ahead makes of typed letters depends on their timing too, as for a person.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : engine_() % n; }
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1))); }
    bool OneIn(std::uint64_t n) { return Below(n) == 0; }
    template <class Container>
    const auto& Pick(const Container& items) {
        return items[Below(std::size(items))];
    }
    // An index into weights, each chosen in proportion to its weight.
    template <class Container>
    std::size_t Weighted(const Container& weights) {
        std::uint64_t total = 0;
        for (int w : weights) total += static_cast<std::uint64_t>(w);
        std::uint64_t roll = Below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (roll < static_cast<std::uint64_t>(weights[i])) return i;
            roll -= static_cast<std::uint64_t>(weights[i]);
        }
        return weights.size() - 1;
    }

private:
    std::mt19937_64 engine_;
};

using vcl::testing::EventTap;
using vcl::testing::Key;

// Every key the tests press, by name.
constexpr Key kKeys[] = {Key::Enter, Key::Space, Key::Backspace, Key::Tab,  Key::BackTab, Key::Escape,   Key::Up,
                         Key::Down,  Key::Left,  Key::Right,     Key::Home, Key::End,     Key::PageUp, Key::PageDown};
inline const char* NameOf(Key key) {
    static const char* const names[] = {"Enter", "Space", "Backspace", "Tab",  "BackTab", "Escape",   "Up",
                                        "Down",  "Left",  "Right",     "Home", "End",     "PageUp", "PageDown"};
    return names[static_cast<int>(key)];
}

// The sizes a resize draws from, in three bands: each a range of widths and of heights.
struct SizeBand {
    int minWidth, maxWidth, minHeight, maxHeight;
};

// Resizes the window to a size from one of the bands, and tells what it did.
inline std::string ResizeAtRandom(Dice& dice, TForm* form, const SizeBand (&bands)[3]) {
    const SizeBand& band = bands[dice.Below(3)];
    const int width = dice.Between(band.minWidth, band.maxWidth);
    const int height = dice.Between(band.minHeight, band.maxHeight);
    vcl::testing::Resize(form, width, height);
    return "resize " + form->Name().Bytes() + " to " + std::to_string(width) + " x " + std::to_string(height);
}

// Prints the seed and the number of actions where a person replaying a failure looks first.
inline void Announce(const char* program, std::uint64_t seed, int actions) {
    std::cout << "[   SEED   ] " << program << ": " << actions << " actions from seed " << seed
              << " (ROBUSTNESS_SEED=" << seed << " replays them)" << std::endl;
}

// The last actions taken, for the message of a failure.
class Trail {
public:
    void Add(int step, std::string action) {
        if (last_.size() == kKept) last_.pop_front();
        last_.emplace_back(step, std::move(action));
    }
    std::string Text() const {
        std::string text;
        for (const auto& [step, action] : last_) text += "\n  step " + std::to_string(step) + ": " + action;
        return text;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::deque<std::pair<int, std::string>> last_;
};

// Runs the actions one at a time, lets the events they cause happen, and checks after each;
// stops at the first failure, with the seed, the last actions and the state they left.
inline void RunActions(const char* program, std::uint64_t seed, int fallbackActions,
                       const std::function<std::string()>& act, const std::function<void()>& check,
                       const std::function<std::string()>& state) {
    const int actions = static_cast<int>(NumberFromEnvironment("ROBUSTNESS_ACTIONS", fallbackActions));
    Announce(program, seed, actions);
    Trail trail;
    for (int step = 1; step <= actions; ++step) {
        try {
            trail.Add(step, act());
            vcl::testing::ProcessEvents();
            check();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "step " << step << " threw: " << e.what();
        }
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << program << ", seed " << seed << ", after step " << step << " of " << actions
                          << "; the last actions:" << trail.Text() << "\n" << state();
            return;
        }
    }
}

}  // namespace robustness
