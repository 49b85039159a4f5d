#pragma once

/// Whether this is a build for phones, which have no cursor.
#ifdef __ANDROID__
inline constexpr bool IsMobilePlatform = true;
#else
inline constexpr bool IsMobilePlatform = false;
#endif
