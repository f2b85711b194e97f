#pragma once
// The keys the game reads, by what they mean rather than by scan code. Escape is also the device
// back key on phones; Return covers the keypad's Enter.
#include "engine/data/EnumInfo.h"

namespace engine {

ENGINE_ENUM(Key, None = 0, Escape, Space, Return, Backspace, Tab, Delete, LeftArrow, RightArrow, UpArrow,
            DownArrow, Home, End, LeftShift, RightShift, LeftControl, RightControl, A, B, C, D, E, F, G, H, I, J,
            K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6,
            Alpha7, Alpha8, Alpha9, COUNT)

}  // namespace engine
