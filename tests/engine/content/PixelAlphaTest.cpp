#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/content/PixelAlpha.h"

using namespace engine;

// Every channel under every alpha comes out as the plain division and rounding would give it, to the byte, since
// a picture that differs by one level is a different picture.
TEST(PixelAlphaTest, EveryChannelAndAlphaComeOutAsTheirExactDivision) {
    std::vector<std::uint8_t> painted, straight;
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        for (std::uint32_t channel = 0; channel < 256; ++channel) {
            // Red carries the channel, green and blue its neighbours, so that each place in the word is tried.
            const std::uint32_t word = alpha << 24 | channel << 16 | (255 - channel) << 8 | channel / 2;
            painted.resize(painted.size() + 4);
            std::memcpy(&painted[painted.size() - 4], &word, 4);
            const auto exact = [&](std::uint32_t value) {
                return static_cast<std::uint8_t>(std::min(255u, value * 255 / alpha));
            };
            if (alpha == 0)
                straight.insert(straight.end(), painted.end() - 4, painted.end());
            else
                straight.insert(straight.end(), {exact(channel), exact(255 - channel), exact(channel / 2),
                                                 static_cast<std::uint8_t>(alpha)});
        }
    std::vector<std::uint8_t> pixels = painted;
    StraightenArgb(pixels);
    EXPECT_EQ(pixels, straight);

    std::vector<std::uint8_t> premultiplied = straight;
    for (std::size_t at = 0; at < premultiplied.size(); at += 4)
        for (std::size_t channel = 0; channel < 3; ++channel)
            premultiplied[at + channel] =
                static_cast<std::uint8_t>((straight[at + channel] * straight[at + 3] + 127) / 255);
    EXPECT_EQ(PremultipliedRgba(straight), premultiplied);
}

TEST(PixelAlphaTest, AnOpaquePictureIsNotCopied) {
    EXPECT_TRUE(PremultipliedRgba(std::vector<std::uint8_t>{10, 20, 30, 255, 0, 0, 0, 255}).empty());
    EXPECT_EQ(PremultipliedRgba(std::vector<std::uint8_t>{10, 20, 30, 255, 200, 100, 50, 0}),
              (std::vector<std::uint8_t>{10, 20, 30, 255, 0, 0, 0, 0}));
}
