#pragma once
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The timed waits of a scheduler, earliest due first, equal dues in the order they were made.
// A four-way heap: a flickering light or a blinking prop waits a few frames and waits again, so
// every frame pops and pushes a good share of the queue. Four children a node halve the depth of
// a binary heap, and the due time is kept as an integer key, so choosing the earliest child is a
// few compares without branches rather than a mispredicted branch a level.
class TimerQueue {
  public:
    struct Entry {
        uint64_t key;    // the due time, ordered as the doubles are (see KeyOf)
        uint64_t order;  // the order the waits were made in; unique
        uint32_t slot, gen;
    };

    // Maps a due time to an integer that orders the same way. A wait of NaN seconds sorts after
    // every other, so it never ends and never holds back the waits behind it.
    static uint64_t KeyOf(double due) {
        if (std::isnan(due)) return UINT64_MAX;
        const uint64_t bits = std::bit_cast<uint64_t>(due + 0.0);  // -0 becomes +0
        return (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
    }

    bool empty() const { return heap_.empty(); }
    size_t size() const { return heap_.size(); }
    const Entry& top() const { return heap_.front(); }
    // True when the earliest wait is due by the time of key `by` (KeyOf of that time).
    bool TopDueBy(uint64_t by) const { return !heap_.empty() && heap_.front().key <= by; }

    void Push(const Entry& e) {
        size_t i = heap_.size();
        heap_.push_back(e);
        Entry* h = heap_.data();
        while (i > 0) {
            size_t parent = (i - 1) / 4;
            if (!Before(e, h[parent])) break;
            h[i] = h[parent];
            i = parent;
        }
        h[i] = e;
    }

    // Removes and returns the earliest wait. The queue must not be empty.
    Entry Pop() {
        Entry out = heap_.front();
        Entry last = heap_.back();
        heap_.pop_back();
        const size_t n = heap_.size();
        if (n == 0) return out;
        Entry* h = heap_.data();
        // The hole at the root sinks along the earliest children to a leaf; `last` then rises
        // from there (it came from the bottom, so it rarely rises far).
        size_t i = 0;
        for (;;) {
            const size_t c = 4 * i + 1;
            if (c >= n) break;
            size_t best;
            if (c + 3 < n) {
                // Indices picked by arithmetic on the compares, so the compiler makes no branch.
                const size_t a = c + Before(h[c + 1], h[c]);
                const size_t b = c + 2 + Before(h[c + 3], h[c + 2]);
                best = a ^ ((a ^ b) & (size_t{0} - Before(h[b], h[a])));
            } else {
                best = c;
                for (size_t k = c + 1; k < n; ++k) best = Before(h[k], h[best]) ? k : best;
            }
            h[i] = h[best];
            i = best;
        }
        while (i > 0) {
            size_t parent = (i - 1) / 4;
            if (!Before(last, h[parent])) break;
            h[i] = h[parent];
            i = parent;
        }
        h[i] = last;
        return out;
    }

  private:
    static bool Before(const Entry& a, const Entry& b) {
        // Bitwise, not short-circuit: no branch to mispredict.
        return (a.key < b.key) | ((a.key == b.key) & (a.order < b.order));
    }

    std::vector<Entry> heap_;
};

}  // namespace engine
