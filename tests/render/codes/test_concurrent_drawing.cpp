// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing and reading codes back from several threads at once: the fonts, the
// QR symbols and the decoded pictures are kept in caches every thread shares.
#include "check/code_check.h"
#include "model/base64.h"
#include "model/layout_file.h"
#include "render/layer.h"
#include "render/png.h"
#include "render/scene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace lumeva;

namespace {

// A picture every layout holds (equal bytes, so one decoded picture for all).
std::string picture_base64()
{
    RgbImage img(40, 30);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 6);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = static_cast<std::uint8_t>((x ^ y) * 4);
        }
    const std::string png = encode_png(img);
    return base64_encode(std::vector<std::uint8_t>(png.begin(), png.end()));
}

// Layout n: one text at a size shared by every layout (the same font object in
// every thread), one at a size of its own, in more sizes than the font cache
// keeps, a QR code of its own content (more than the QR cache keeps), a
// barcode and the shared picture.
std::string layout_text(int n, const std::string& picture)
{
    const std::string k = std::to_string(n);
    const std::string family = n % 3 == 0 ? "serif" : "sans";
    return R"({"format": "lumeva-layout", "objects": [)"
           R"({"type": "text", "x": 2, "y": 0, "text": "Gemeinsame Zeile: Waffel & Öl", "font_size": 22},)"
           R"({"type": "text", "x": 4, "y": 30, "text": "Preis )" + k + R"( € – fi ff AVAT", "font_size": )" +
           std::to_string(8 + n % 72) + R"(, "font_family": ")" + family + R"(", "bold": )" +
           (n % 2 ? "true" : "false") + "},"
           R"({"type": "qr", "x": 220, "y": 4, "width": 70, "height": 70, "content": "Zeile-)" + k + R"("},)"
           R"({"type": "barcode", "x": 4, "y": 80, "width": 150, "height": 44, "content": "N)" + k +
           R"(", "barcode_type": "code128"},)"
           R"({"type": "image", "x": 180, "y": 84, "image_base64": ")" + picture + R"("}]})";
}

TEST(ConcurrentDrawing, ThreadsDrawingAtOnceGetThePixelsOfOneThread)
{
    constexpr int LAYOUTS = 96;
    constexpr int THREADS = 4;
    const std::string picture = picture_base64();
    std::vector<ObjectStore> stores;
    std::vector<RgbImage> alone;
    std::vector<std::vector<CodeStatus>> read_alone;
    const auto statuses = [](const std::vector<CodeVerdict>& verdicts) {
        std::vector<CodeStatus> out;
        for (const auto& v : verdicts) out.push_back(v.status);
        return out;
    };
    for (int n = 0; n < LAYOUTS; ++n) {
        stores.push_back(store_from_document(parse_layout_document(layout_text(n, picture))));
        alone.push_back(compose_scene(stores.back()));
        read_alone.push_back(statuses(check_codes(stores.back(), alone.back())));
    }
    ASSERT_EQ(read_alone[0].size(), 2u);

    std::atomic<int> differing{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the layouts from its own start, twice, so the
            // threads ask for different fonts and symbols while others are in use.
            for (int i = 0; i < 2 * LAYOUTS; ++i) {
                const int n = (i + t * LAYOUTS / THREADS) % LAYOUTS;
                try {
                    const RgbImage composed = compose_scene(stores[n]);
                    if (composed != alone[n]) ++differing;
                    // Every fourth one has its codes read back too.
                    if (i % 4 == t && statuses(check_codes(stores[n], composed)) != read_alone[n]) ++differing;
                } catch (...) {
                    ++failed;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(differing.load(), 0);
    EXPECT_EQ(failed.load(), 0);
}

}  // namespace
