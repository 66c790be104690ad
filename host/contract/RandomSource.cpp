#include "RandomSource.h"

namespace host {

void RandomSource::Queue(const std::vector<int>& values) {
    queue_.insert(queue_.end(), values.begin(), values.end());
}

int RandomSource::Next(int low, int high) {
    Draw d{low, high, low, false};
    if (!queue_.empty()) {
        d.answer = queue_.front();
        queue_.pop_front();
        d.queued = true;
    } else if (low <= high) {
        d.answer = std::uniform_int_distribution<int>(low, high)(rng_);
    }
    draws_.push_back(d);
    return d.answer;
}

}  // namespace host
