#pragma once
// What an alpha fade needs to know of a window's graphics: for every image and text label
// under a window part, the alpha and the active state it had when the window first faded,
// so that a fade runs between nothing and those values.
#include <vector>

#include "platform/Handle.h"

namespace Goldrift {
class Image;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

// One scene object under a window, with its image and text (either may be missing).
class FaderObject {
public:
    Goldrift::Handle<Goldrift::Image> image;
    Goldrift::Handle<Goldrift::Text> text;
    Goldrift::ObjectHandle gOb;
    float initAlpha = 1.0f; // the text's alpha when there is a text, else the image's
    bool isInitActiv = true;
    float currAlpha = 1.0f;

    // Remembers the object's graphics, their alpha and whether the object is active.
    explicit FaderObject(Goldrift::SceneObject& gO);

    static float GetAlpha(const Goldrift::Image& img);
    static float GetAlpha(const Goldrift::Text& txt);
    // Back to the recorded alpha and active state.
    void SetInitState();
    // Sets the alpha of the text and image colours, keeping their red, green and blue.
    void SetAlpha(float alpha);
    // Sets the alpha to the recorded one times `k`.
    void SetAlphaK(float k);
    void SetActive(bool active);
    float GetCurrAlpha() const { return currAlpha; }
};

// A subtree of a window: its root and every descendant, root first, depth first. Several
// subtrees merge into one record with Add; activation acts on the subtree roots only.
class FaderObjectsRec {
public:
    std::vector<FaderObject> fObjects;
    std::vector<FaderObject> parents;

    FaderObjectsRec() = default;
    explicit FaderObjectsRec(Goldrift::SceneObject& parent);

    void SetInitState();
    void SetAlpha(float alpha);
    void SetAlphaK(float k);
    // Activates or deactivates the subtree roots.
    void SetActive(bool active);
    // Takes in another record's objects and roots, after its own.
    void Add(const FaderObjectsRec& other);
    // Appends every descendant of `gO`, depth first in child order.
    static void GetChilds(const Goldrift::SceneObject& gO, std::vector<Goldrift::SceneObject*>& list);
};

} // namespace Zorvan
