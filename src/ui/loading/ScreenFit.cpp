#include "ui/loading/ScreenFit.h"

#include <glm/common.hpp>

#include "platform/ui/Canvas.h"

namespace Zorvan {

ScreenFit FitScreen(glm::ivec2 screen) {
    const glm::ivec2 s = glm::max(screen, glm::ivec2(1));
    ScreenFit fit;
    fit.portrait = s.y > s.x;
    fit.reference = fit.portrait ? kPortraitDesign : kLandscapeDesign;
    const float aspect = static_cast<float>(s.x) / static_cast<float>(s.y);
    // Wider than the reference: match the height (the width grows); else match the width.
    fit.match = aspect >= fit.reference.x / fit.reference.y ? 1.0f : 0.0f;
    fit.design = fit.match == 1.0f ? glm::vec2(fit.reference.y * aspect, fit.reference.y)
                                   : glm::vec2(fit.reference.x, fit.reference.x / aspect);
    return fit;
}

void FitCanvas(Goldrift::Canvas& canvas, glm::ivec2 screen) {
    const ScreenFit fit = FitScreen(screen);
    canvas.referenceResolution = fit.reference;
    canvas.matchWidthOrHeight = fit.match;
    // A canvas lays itself out again only for a new screen size; its scale changes here.
    canvas.Layout({0, 0});
    canvas.Layout(screen);
}

} // namespace Zorvan

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace Zorvan {

void ScreenFitter::Awake() { Fit(); }

void ScreenFitter::LateUpdate() { Fit(); }

void ScreenFitter::Fit() {
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    Goldrift::Canvas* canvas = GetComponent<Goldrift::Canvas>();
    if (!device || !canvas || device->ScreenSize() == fitted_) return;
    fitted_ = device->ScreenSize();
    FitCanvas(*canvas, fitted_);
}

} // namespace Zorvan
