#pragma once

// The few pictures a style drew last, each under the look it was drawn for, the latest first:
// a window shows a handful of looks over and over (a box plain, focused, hovered), and one
// drawn again costs what drawing it costs.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace grhw {

template <typename Look, typename Pictures> class RecentPictures
{
public:
    explicit RecentPictures(std::size_t kept) : kept_(kept) {}

    // The pictures of `look`, now the latest, or none.
    const Pictures *find(const Look &look)
    {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&look](const Entry &entry) { return entry.look == look; });
        if (found == entries_.end()) {
            return nullptr;
        }
        std::rotate(entries_.begin(), found, std::next(found));
        return &entries_.front().pictures;
    }

    // Keeps `pictures` as the latest, dropping the oldest beyond the few kept.
    const Pictures &add(const Look &look, Pictures pictures)
    {
        entries_.push_front({look, std::move(pictures)});
        if (entries_.size() > kept_) {
            entries_.pop_back();
        }
        return entries_.front().pictures;
    }

private:
    struct Entry
    {
        Look look;
        Pictures pictures;
    };

    std::size_t kept_;
    std::deque<Entry> entries_;
};

} // namespace grhw
