#pragma once
// A process-wide count of changes to what the scene objects are and where they lie: objects made,
// destroyed, moved in the tree or (de)activated, behaviours enabled or disabled, transforms, UI
// rectangles, raycast targets and canvases. Whoever keeps something worked out from the tree (the
// event system's hover) compares counts instead of walking the tree again. Setting a value to what
// it was is no change.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneChanges {
public:
    static std::uint64_t Count() { return count_; }
    static void Note() { ++count_; }

    // Stores the value, counting a change when it differs exactly (no tolerance).
    template <class T>
    static void Assign(T& field, const T& value) {
        if (Same(field, value)) return;
        field = value;
        Note();
    }

private:
    template <class T>
    static bool Same(const T& a, const T& b) {
        return a == b;
    }
    static bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
    static bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    static inline std::uint64_t count_ = 0;
};

}  // namespace engine
