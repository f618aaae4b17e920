/*
 * Records the alpha and active state of scene objects and writes alphas back to their images and
 * texts. A subtree is flattened into a list once, when its record is built, and later calls loop
 * over that list, so children added afterwards take no part in a fade. Objects are reached through
 * handles looked up at each call, and a missing one is skipped.
 */
#include "ui/faders/FaderObject.h"

#include "platform/Engine.h"
#include "platform/ui/Graphic.h"

namespace Zorvan {

FaderObject::FaderObject(Goldrift::SceneObject& gO)
    : image(gO.GetComponent<Goldrift::Image>()),
      text(gO.GetComponent<Goldrift::Text>()),
      gOb(gO.Handle()),
      isInitActiv(gO.ActiveSelf()) {
    if (const Goldrift::Image* img = image.Get()) initAlpha = GetAlpha(*img);
    // Read after the image, so the text wins: an image at 0.5 with a text at 0.8 records 0.8, and
    // SetAlphaK(1) then gives both 0.8. With neither, the default of 1 stays.
    if (const Goldrift::Text* txt = text.Get()) initAlpha = GetAlpha(*txt);
    currAlpha = initAlpha;
}

float FaderObject::GetAlpha(const Goldrift::Image& img) { return img.color.a; }
float FaderObject::GetAlpha(const Goldrift::Text& txt) { return txt.color.a; }

void FaderObject::SetAlpha(float alpha) {
    currAlpha = alpha;
    if (Goldrift::Text* txt = text.Get()) txt->color.a = alpha;
    if (Goldrift::Image* img = image.Get()) img->color.a = alpha;
}

void FaderObject::SetAlphaK(float k) { SetAlpha(initAlpha * k); }

void FaderObject::SetInitState() {
    SetAlpha(initAlpha);
    SetActive(isInitActiv);
}

void FaderObject::SetActive(bool active) {
    if (Goldrift::SceneObject* o = gOb.Get()) o->SetActive(active);
}

FaderObjectsRec::FaderObjectsRec(Goldrift::SceneObject& parent) {
    std::vector<Goldrift::SceneObject*> objects{&parent};
    GetChilds(parent, objects);
    fObjects.reserve(objects.size());
    for (Goldrift::SceneObject* o : objects) fObjects.emplace_back(*o);
    // A copy of the root's entry: alpha set through fObjects does not show in this one's
    // currAlpha.
    parents.push_back(fObjects.front());
}

void FaderObjectsRec::SetInitState() {
    for (FaderObject& f : fObjects) f.SetInitState();
}

void FaderObjectsRec::SetAlpha(float alpha) {
    for (FaderObject& f : fObjects) f.SetAlpha(alpha);
}

void FaderObjectsRec::SetAlphaK(float k) {
    for (FaderObject& f : fObjects) f.SetAlphaK(k);
}

void FaderObjectsRec::SetActive(bool active) {
    for (FaderObject& f : parents) f.SetActive(active);
}

void FaderObjectsRec::Add(const FaderObjectsRec& other) {
    fObjects.insert(fObjects.end(), other.fObjects.begin(), other.fObjects.end());
    parents.insert(parents.end(), other.parents.begin(), other.parents.end());
}

void FaderObjectsRec::GetChilds(const Goldrift::SceneObject& gO, std::vector<Goldrift::SceneObject*>& list) {
    for (Goldrift::SceneObject* child : gO.Children()) {
        if (!child) continue;
        list.push_back(child);
        GetChilds(*child, list);
    }
}

} // namespace Zorvan
