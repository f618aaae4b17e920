/*
 * Builds and edits the handle points of a line's path in local space, and hands them out as world
 * points. CreateInitialHandles fills the list once from the line's ray casters, AddPoint and
 * RemovePoint then change it, and WorldPath converts it for Display and for the line's dots.
 */
#include "lines/LineCreator.h"

#include <string>

#include "engine/reels/RayCaster.h"
#include "lines/LineBehavior.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace Zorvan {

void LineCreator::CreateInitialHandles() {
    // Keeps edited handles from being overwritten when Start runs on a path already made.
    if (curveCreated) return;
    Goldrift::Log::Write("create initial curve");
    handlesPositions.clear();
    if (const LineBehavior* line = GetComponent<LineBehavior>()) {
        for (RayCaster* rc : line->rayCasters)
            if (Goldrift::Handle<RayCaster>(rc))
                handlesPositions.push_back(transform().InverseTransformPoint(rc->transform().Position()));
        if (handlesPositions.size() >= 2) {
            const glm::vec3 first = handlesPositions[0];
            // Half the first spacing, signed, serves both ends: points at x -2 to 2, one apart,
            // give dx -0.5 and new ends at -2.5 and 2.5. The ends keep their neighbour's height.
            const float dx = (first.x - handlesPositions[1].x) * 0.5f;
            handlesPositions.insert(handlesPositions.begin(), {first.x + dx, first.y, first.z});
            const glm::vec3 last = handlesPositions.back();
            handlesPositions.push_back({last.x - dx, last.y, last.z});
        }
    }
    curveCreated = true;
}

void LineCreator::SetInitial() {
    // Without clearing the flag the next call would return at once; the rebuild discards all
    // edits.
    curveCreated = false;
    CreateInitialHandles();
}

void LineCreator::AddPoint(int selectedIndex) {
    Goldrift::Log::Write("Add point: " + std::to_string(selectedIndex));
    if (selectedIndex < 0 || selectedIndex + 1 >= HandlesCount()) return;
    const glm::vec3 mid = (handlesPositions[selectedIndex] + handlesPositions[selectedIndex + 1]) * 0.5f;
    handlesPositions.insert(handlesPositions.begin() + selectedIndex + 1, mid);
}

void LineCreator::RemovePoint(int selectedIndex) {
    Goldrift::Log::Write("Remove point: " + std::to_string(selectedIndex));
    // No minimum is kept: below two handles, Display draws no path and LineBehavior::InitStart
    // stays with the window points.
    if (selectedIndex < 0 || selectedIndex >= HandlesCount()) return;
    handlesPositions.erase(handlesPositions.begin() + selectedIndex);
}

void LineCreator::Display() {
    if (HandlesCount() >= 2 && debugLine) {
        const std::vector<glm::vec3> path = WorldPath();
        for (size_t i = 1; i < path.size(); ++i) debugLine(path[i - 1], path[i], Goldrift::Color::White());
    }
    Goldrift::Log::Write("draw" + sceneObject().name);
}

Goldrift::Color LineCreator::GetLineColor() const {
    const LineBehavior* line = GetComponent<LineBehavior>();
    return useLineInfoColor && line ? line->lineInfoColor : Goldrift::Color::White();
}

std::vector<glm::vec3> LineCreator::WorldPath() const {
    std::vector<glm::vec3> path;
    path.reserve(handlesPositions.size());
    // Converted at each call, so the result follows the object's current transform.
    for (const glm::vec3& p : handlesPositions) path.push_back(transform().TransformPoint(p));
    return path;
}

} // namespace Zorvan
