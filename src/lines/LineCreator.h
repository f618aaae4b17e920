#pragma once
// A pay line's hand-shaped path: handle points, in the line's local space and in drawing
// order, that the line's dots follow instead of the straight path through its window points.
// The initial path runs through the window points and half a reel beyond the first and the
// last; the designer inserts and removes points from there. A machine file gives handles as
// {"rows": [...], "handles": [[reel, row], ...]} (LineSetBuilder.h turns them into points).
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/render/Color.h"

namespace Zorvan {

class LineCreator : public Goldrift::ComponentT<LineCreator> {
public:
    bool curveCreated = false; // the initial handles are made (kept with the scene)
    std::vector<glm::vec3> handlesPositions;
    bool useLineInfoColor = true;
    // Draws one segment of the path (world points) while editing; none: Display only logs.
    std::function<void(glm::vec3, glm::vec3, Goldrift::Color)> debugLine;

    int HandlesCount() const { return static_cast<int>(handlesPositions.size()); }

    void Start() override { CreateInitialHandles(); }
    // When not yet made: the path through the line's window points, reaching half a reel
    // spacing beyond the first and the last.
    void CreateInitialHandles();
    // Makes the path again from the window points.
    void SetInitial();
    // Inserts the midpoint of handles selectedIndex and selectedIndex + 1 after the first;
    // nothing when there is no such pair (the last handle, or an index outside the list).
    void AddPoint(int selectedIndex);
    // Removes handle selectedIndex; nothing for an index outside the list.
    void RemovePoint(int selectedIndex);
    // Draws the path with debugLine (white), then logs "draw" and the object's name.
    void Display();
    // The line's lineInfoColor when useLineInfoColor is set and there is a line, else white.
    Goldrift::Color GetLineColor() const;
    void OnChangeLine() {}
    // The handles as world points (for the line's drawing).
    std::vector<glm::vec3> WorldPath() const;
};

} // namespace Zorvan
