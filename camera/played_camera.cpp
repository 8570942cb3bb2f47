// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/played_camera.h"

#include "model/errors.h"

#include <algorithm>

namespace lumeva {

namespace {

// Plays a PlayedCamera script as a frame source. open() logs the attempt, picks the script for the
// index and hands out a source that refers to the factory's script and open counter, so the
// factory must outlive its sources. Each source counts its own reads.
class _PlayedSource : public FrameSource {
public:
    _PlayedSource(const PlayedCamera& camera, bool opens, int& open_count)
        : camera_(camera), open_count_(open_count), open_(opens)
    {
        if (open_) ++open_count_;
    }
    ~_PlayedSource() override { release(); }

    bool is_opened() const override { return open_; }

    bool read(cv::Mat& frame) override
    {
        ++reads_;
        if (camera_.on_read) camera_.on_read(reads_);
        if (!open_ || camera_.frames.empty()) return false;
        // Reads count from 1: with three frames, read 4 gives index 3, which wraps to 0 when
        // repeating.
        std::size_t i = static_cast<std::size_t>(reads_ - 1);
        if (i >= camera_.frames.size()) {
            if (!camera_.repeat) return false;
            i %= camera_.frames.size();
        }
        // Cloned so that drawing into the delivered frame leaves the script unchanged.
        frame = camera_.frames[i].clone();
        return true;
    }

    void release() override
    {
        // open_ guards the counter, so a second release does not lower it again.
        if (open_) --open_count_;
        open_ = false;
    }

private:
    const PlayedCamera& camera_;
    int& open_count_;
    bool open_;
    int reads_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> PlayedCameraFactory::open(int index, int backend)
{
    openings_.emplace_back(index, backend);
    static const PlayedCamera absent = PlayedCamera::not_opening();
    const auto it = cameras_.find(index);
    const PlayedCamera& camera = it == cameras_.end() ? absent : it->second;
    if (camera.open_throws) throw LumevaError("Kamera " + std::to_string(index) + " gestört");
    const bool opens = camera.opens && (camera.backends.empty() ||
                                        std::find(camera.backends.begin(), camera.backends.end(), backend) !=
                                            camera.backends.end());
    return std::make_unique<_PlayedSource>(camera, opens, open_sources_);
}

}  // namespace lumeva
