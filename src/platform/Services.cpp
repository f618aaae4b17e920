#include "platform/Services.h"

#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <vector>

namespace Goldrift {

namespace {
struct Entry {
    const Engine* engine;
    PlatformServices services;
};
// Engines are few (one per host or test), so a short list suffices.
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}
Entry* Find(const Engine* e) {
    auto& t = Table();
    auto it = std::find_if(t.begin(), t.end(), [&](const Entry& x) { return x.engine == e; });
    return it == t.end() ? nullptr : &*it;
}
} // namespace

ServicesScope::ServicesScope(Engine& engine, const PlatformServices& services) : engine_(engine) {
    if (Entry* e = Find(&engine)) {
        previous_ = e->services;
        e->services = services;
    } else {
        Table().push_back({&engine, services});
    }
}

ServicesScope::~ServicesScope() {
    Entry* e = Find(&engine_);
    if (!e) return;
    if (previous_.device || previous_.audio || previous_.input || previous_.world) {
        e->services = previous_;
    } else {
        std::erase_if(Table(), [&](const Entry& x) { return x.engine == &engine_; });
    }
}

RenderWorld* RenderWorldOf(const Engine& engine) { return Services(engine).world; }

const PlatformServices& Services(const Engine& engine) {
    static const PlatformServices none;
    const Entry* e = Find(&engine);
    return e ? e->services : none;
}

} // namespace Goldrift
