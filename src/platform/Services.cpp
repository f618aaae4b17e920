/*
 * Keeps the installed services and the quit request as extensions of each engine. Nested scopes
 * must end in reverse order, since each puts back the set it found when it began.
 */
#include "platform/Services.h"

#include "platform/Engine.h"

namespace Goldrift {

ServicesScope::ServicesScope(Engine& engine, const PlatformServices& services) : engine_(engine) {
    PlatformServices& installed = engine.Extension<PlatformServices>();
    previous_ = installed;
    installed = services;
}

ServicesScope::~ServicesScope() { engine_.Extension<PlatformServices>() = previous_; }

const PlatformServices& Services(const Engine& engine) {
    // One shared all-null set, so a reference can be returned even when nothing is installed.
    static const PlatformServices none;
    const PlatformServices* s = engine.FindExtension<PlatformServices>();
    return s ? *s : none;
}

namespace {
struct QuitRequest {
    bool asked = false;
};
} // namespace

void RequestQuit(Engine& engine) { engine.Extension<QuitRequest>().asked = true; }

bool QuitRequested(const Engine& engine) {
    const QuitRequest* q = engine.FindExtension<QuitRequest>();
    return q && q->asked;
}

} // namespace Goldrift
