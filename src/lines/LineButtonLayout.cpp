/*
 * Sizes and places the buttons and win amount plates from the window points, the frame and the
 * screen's shape. Arrange picks one column a side, two columns or rows, then one common size, and
 * last moves and scales each button. It works from the fields as they stand, so they must be
 * filled in before the call.
 */
#include "lines/LineButtonLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace Zorvan {

glm::vec2 LineButtonLayout::Arrange(bool upright) {
    upright_ = upright;
    const int count = static_cast<int>(buttons.size());
    // An odd count gives the extra button to the first half: 9 buttons make 5 and 4.
    const int first = (count + 1) / 2; // left, or above
    const glm::vec2 centre{0.5f * (pointsMin.x + pointsMax.x), 0.5f * (pointsMin.y + pointsMax.y)};
    const float windowHalf = 0.5f * (pointsMax.y - pointsMin.y + rowStep);
    const glm::vec2 frameHalf =
        glm::max(0.5f * frame, glm::vec2(0.5f * (pointsMax.x - pointsMin.x + rowStep), windowHalf));
    glm::vec2 reach = frameHalf;
    // Leaves before the divisions by first, which is 0 here; upright_ is already stored.
    if (count == 0) return reach;

    // One column a side fits the window's height; two fit the frame's.
    const float oneColumn = std::min(fullSize, 0.92f * 2.0f * windowHalf / static_cast<float>(first));
    // With windowHalf 1.5 and fullSize 0.46, 5 buttons a side could be 0.552 and keep one column;
    // 10 get only 0.276 and need two columns, or rows when upright.
    const bool rows = upright && oneColumn < fullSize;
    const int columns = oneColumn < fullSize ? 2 : 1;
    const int perColumn = (first + columns - 1) / columns;
    const float spanHalf = columns == 1 ? windowHalf : frameHalf.y;
    const float wanted = upright && !rows ? std::min(uprightSideSize, fullSize) : fullSize;
    const float size = rows ? std::min(wanted, 0.92f * 2.0f * frameHalf.x / static_cast<float>(first))
                            : std::min(wanted, 0.92f * 2.0f * spanHalf / static_cast<float>(perColumn));
    const float pitch = columnPitch * size;

    for (int k = 0; k < count; ++k) {
        const bool before = k < first; // left, or above
        const int index = before ? k : k - first;
        glm::vec2 at, plate;
        if (rows) {
            // Evenly over the frame's width, the inner edge just clear of the tiles.
            const float step = 2.0f * frameHalf.x / static_cast<float>(first);
            const int inRow = before ? first : count - first;
            // A shorter second row keeps the step and is centred: with step 2, three buttons stand
            // at -2, 0 and 2 from the centre, two at -1 and 1.
            const float x = centre.x + (static_cast<float>(index) - 0.5f * static_cast<float>(inRow - 1)) * step;
            const float offset = windowHalf + 0.03f * rowStep + 0.5f * size;
            at = {x, before ? centre.y + offset : centre.y - offset};
            // Below (or above) its button, kept inside the frame's width.
            const float plateHalf = std::min(1.1f * fullSize, frameHalf.x);
            plate = {std::clamp(x, centre.x - frameHalf.x + plateHalf, centre.x + frameHalf.x - plateHalf),
                     at.y + (before ? -1.2f : 1.2f) * size};
        } else {
            // Down the side, column by column; on the left the outer column comes first, so
            // the numbers read from left to right across both sides.
            const int column = index / perColumn, slot = index % perColumn;
            const int inThisColumn = std::min(perColumn, (before ? first : count - first) - column * perColumn);
            const bool outer = columns == 2 && (before ? column == 0 : column == 1);
            const float offset = 0.66f * rowStep + 0.6f * size + (outer ? pitch : 0.0f);
            const float x = before ? pointsMin.x - offset : pointsMax.x + offset;
            const float top = centre.y + spanHalf - 0.5f * size, bottom = centre.y - spanHalf + 0.5f * size;
            // A lone column spreads its own buttons over the full height; paired columns share
            // perColumn slots, so their buttons line up and a short column ends early.
            const int slots = columns == 1 ? inThisColumn : perColumn;
            const float y = slots > 1 ? top - (top - bottom) * static_cast<float>(slot) / static_cast<float>(slots - 1)
                                      : 0.5f * (top + bottom);
            at = {x, y};
            const float toReels = before ? 1.0f : -1.0f;
            // The added pitch cancels the outer column's extra offset, so both columns' plates
            // share one x.
            plate = {x + toReels * (1.6f * size + (outer ? pitch : 0.0f)), y};
        }
        if (Goldrift::SceneObject* b = buttons[k].button.Get()) {
            Goldrift::Transform& t = b->transform();
            t.SetPosition({at.x, at.y, t.Position().z});
            // Set from madeSize, not multiplied onto the current scale, so repeated calls don't
            // accumulate.
            const float s = size / std::max(madeSize, 1e-6f);
            t.SetLocalScale({s, s, 1.0f});
        }
        if (Goldrift::SceneObject* a = buttons[k].amount.Get()) {
            Goldrift::Transform& t = a->transform();
            t.SetPosition({plate.x, plate.y, t.Position().z});
        }
        reach = glm::max(reach, glm::abs(at) + glm::vec2(0.5f * size));
    }
    return reach;
}

} // namespace Zorvan
