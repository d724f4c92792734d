#pragma once

namespace vorelin {

// Off-screen store areas of video memory used with BlockStore.
inline constexpr int kStoreArea = 28000;
inline constexpr int kStoreArea2 = 28256;
inline constexpr int kStoreArea3 = 28512;
inline constexpr int kStoreArea4 = 31328;

}  // namespace vorelin
