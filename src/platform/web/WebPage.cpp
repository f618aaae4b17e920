#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <utility>

// The page's script (web/pre.js) keeps the store's state in Module.goldriftStore.
// clang-format off
EM_JS(int, goldrift_js_storage_available, (), {
    return Module.goldriftStore && Module.goldriftStore.available ? 1 : 0;
});
EM_JS(void, goldrift_js_sync_store, (), {
    if (Module.goldriftStore) Module.goldriftStore.sync();
});
EM_JS(void, goldrift_js_attach, (void* game), {
    if (Module.goldriftAttach) Module.goldriftAttach(game);
});
EM_JS(void, goldrift_js_first_frame, (), {
    if (Module.goldriftFirstFrame) Module.goldriftFirstFrame();
});
// clang-format on

// web/library.js: links in what SDL's JavaScript needs (called once, does nothing).
extern "C" void goldrift_js_keep_sdl_needs();

namespace Goldrift::Web {

namespace {

// Forwards to the SQLite store; after each outermost write (a durable step) the page copies
// the store's folder to IndexedDB.
class BrowserPrefs final : public IPrefs {
public:
    explicit BrowserPrefs(std::unique_ptr<IPrefs> inner) : inner_(std::move(inner)) {}

    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int def) const override { return inner_->GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return inner_->GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return inner_->GetString(key, def);
    }
    void SetInt(std::string_view key, int value) override {
        inner_->SetInt(key, value);
        Stepped();
    }
    void SetFloat(std::string_view key, float value) override {
        inner_->SetFloat(key, value);
        Stepped();
    }
    void SetString(std::string_view key, std::string_view value) override {
        inner_->SetString(key, value);
        Stepped();
    }
    void DeleteKey(std::string_view key) override {
        inner_->DeleteKey(key);
        Stepped();
    }
    void DeleteAll() override {
        inner_->DeleteAll();
        Stepped();
    }
    bool Atomically(const std::function<void()>& writes) override {
        ++depth_;
        const bool durable = inner_->Atomically(writes);
        --depth_;
        Stepped();
        return durable;
    }

private:
    void Stepped() const {
        if (depth_ == 0) goldrift_js_sync_store();
    }

    std::unique_ptr<IPrefs> inner_;
    int depth_ = 0; // inside Atomically: the step ends with the outermost call
};

} // namespace

bool StorageAvailable() { return goldrift_js_storage_available() != 0; }

std::unique_ptr<IPrefs> OpenBrowserPrefs(const std::string& path) {
    return std::make_unique<BrowserPrefs>(OpenSqlitePrefs(path));
}

void AttachGame(void* game) {
    goldrift_js_keep_sdl_needs();
    goldrift_js_attach(game);
}

void FirstFrameShown() { goldrift_js_first_frame(); }

} // namespace Goldrift::Web
