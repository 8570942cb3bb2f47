// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and probing cameras, on simulated cameras.
#include "camera_frames.h"

#include "camera/camera_access.h"
#include "camera/camera_environment.h"
#include "camera/opencv_camera.h"
#include "camera/played_camera.h"

#include <gtest/gtest.h>

#include <opencv2/videoio.hpp>

#include <cstdlib>
#include <optional>
#include <string>

using namespace lumeva;
using namespace lumeva::test;

namespace {

// Checks the environment defaults for OpenCV, the back end list, the opening of a camera with
// fallback and the search for usable indices. The camera tests fill a PlayedCameraFactory, call
// the function under test and then read the factory's records: openings() for the attempts made,
// open_sources() for the sources still held. That way they cover the release of cameras as well as
// the result. The helper below supplies a camera with a single blank frame, for cases that need a
// first frame to arrive.
PlayedCamera working_camera()
{
    PlayedCamera camera;
    camera.frames = {blank_frame()};
    return camera;
}

TEST(CameraEnvironment, OpenCvSettingsAreSetOnlyWhenAbsent)
{
    struct Setting {
        const char* name;
        const char* ours;
    };
    for (const Setting& s : {Setting{"OPENCV_VIDEOIO_PRIORITY_OBSENSOR", "0"},
                             Setting{"OPENCV_VIDEOIO_V4L_SELECT_TIMEOUT", "2"}}) {
        SCOPED_TRACE(s.name);
        const char* before = std::getenv(s.name);
        // Copied into a string because the pointer from getenv may not survive the changes below;
        // nullopt keeps "absent" apart from "set but empty".
        const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;

        ::unsetenv(s.name);
        prepare_camera_environment();
        ASSERT_NE(std::getenv(s.name), nullptr);
        EXPECT_STREQ(std::getenv(s.name), s.ours);

        // An empty value counts as set and must stay. "7" differs from both defaults, so an
        // overwrite would show.
        for (const char* kept : {"", "7"}) {
            ::setenv(s.name, kept, 1);
            prepare_camera_environment();
            EXPECT_STREQ(std::getenv(s.name), kept);
        }

        // Puts the process environment back for the tests that run after this one.
        if (saved) ::setenv(s.name, saved->c_str(), 1);
        else ::unsetenv(s.name);
    }
}

TEST(CaptureBackends, AutomaticChoiceWhereNeitherWindowsBackendExists)
{
    // This platform's OpenCV has neither DirectShow nor Media Foundation.
    EXPECT_EQ(capture_backends(), std::vector<int>{cv::CAP_ANY});
    set_cv_quiet_logging();  // must not throw
}

TEST(OpenCameraWithFallback, TriesTheBackendsInOrderUntilOneDeliversAFrame)
{
    PlayedCameraFactory cameras;
    cameras.set_backends({cv::CAP_DSHOW, cv::CAP_MSMF});
    PlayedCamera camera = working_camera();
    // The camera answers only on the second back end, so the first attempt has to fail before the
    // fallback can succeed.
    camera.backends = {cv::CAP_MSMF};
    cameras.set_camera(2, camera);

    auto source = open_camera_with_fallback(2, cameras);
    ASSERT_NE(source, nullptr);
    const std::vector<std::pair<int, int>> tried = {{2, cv::CAP_DSHOW}, {2, cv::CAP_MSMF}};
    EXPECT_EQ(cameras.openings(), tried);
    EXPECT_EQ(cameras.open_sources(), 1);  // the one returned
    // The caller owns the source: destroying it is what releases the camera, and the count drops
    // from 1 to 0.
    source.reset();
    EXPECT_EQ(cameras.open_sources(), 0);
}

TEST(OpenCameraWithFallback, ACameraWithoutFirstFrameOrWithAnErrorIsNoneAndReleased)
{
    PlayedCameraFactory cameras;
    cameras.set_backends({cv::CAP_DSHOW, cv::CAP_MSMF});
    cameras.set_camera(0, PlayedCamera::without_frames());  // opens, never a frame
    cameras.set_camera(1, PlayedCamera::throwing());

    EXPECT_EQ(open_camera_with_fallback(0, cameras), nullptr);
    EXPECT_EQ(open_camera_with_fallback(1, cameras), nullptr);
    EXPECT_EQ(open_camera_with_fallback(3, cameras), nullptr);  // nothing there
    // Three indices times two back ends. An error from the first back end neither ends the search
    // nor reaches the caller.
    EXPECT_EQ(cameras.openings().size(), 6u);                   // both back ends each time
    EXPECT_EQ(cameras.open_sources(), 0);
}

TEST(GetAvailableCameraIndices, OnlyCamerasThatDeliverAFrameAscending)
{
    PlayedCameraFactory cameras;
    // 5 is registered before 1, so an ascending result cannot come from the order of registration.
    cameras.set_camera(5, working_camera());
    cameras.set_camera(1, working_camera());
    cameras.set_camera(3, PlayedCamera::without_frames());                      // opens, no frame
    cameras.set_camera(4, PlayedCamera::throwing());   // error while probing
    cameras.set_camera(6, working_camera());                    // beyond the range

    EXPECT_EQ(get_available_camera_indices(cameras), (std::vector<int>{1, 5}));
    // Camera 6 would deliver a frame, yet it is neither tried nor listed: the default search ends
    // at index 5.
    EXPECT_EQ(cameras.openings().size(), 6u);  // indices 0..5, once each
    EXPECT_EQ(cameras.open_sources(), 0);
    // The second argument narrows the search, so 5 drops out and 1 stays. Index 2 has no camera,
    // so this result does not tell whether the limit itself is probed.
    EXPECT_EQ(get_available_camera_indices(cameras, 2), (std::vector<int>{1}));
}

TEST(GetAvailableCameraIndices, NoCameraGivesTheEmptyList)
{
    PlayedCameraFactory cameras;
    // With no camera registered, finding nothing is an ordinary result and not an error.
    EXPECT_TRUE(get_available_camera_indices(cameras).empty());
}

}  // namespace
