/*
 * Serves image and text textures from two maps, asking the renderer for a new one only on a miss.
 * Image entries stay until the cache is destroyed, while text entries carry the number of the
 * frame that last asked for them. EndFrame, called once per frame, frees the stale ones and passes
 * their map nodes to a spare list that Text refills. A text must therefore be requested in each
 * frame that draws it.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Goldrift {

namespace {
constexpr size_t kSpareTexts = 64; // entries kept for reuse; more are freed
}

TextureCache::TextureCache(IRenderer& renderer, std::string assetRoot)
    : renderer_(renderer), root_(std::move(assetRoot)) {
    spareTexts_.reserve(kSpareTexts);
}

// The renderer must outlive the cache. Spare entries need no pass here, as EndFrame destroyed
// their textures before setting them aside.
TextureCache::~TextureCache() {
    for (auto& [k, t] : images_) renderer_.DestroyTexture(t.id);
    for (auto& [k, e] : texts_) renderer_.DestroyTexture(e.texture.id);
}

int TextureCache::SizeStep(int pixels) {
    if (pixels <= 16) return 16;
    if (pixels >= 2048) return 2048;
    // 2^(k/4) rounded: consecutive steps differ by about 19 %.
    float k = std::ceil(std::log2(float(pixels)) * 4.0f - 1e-4f);
    int step = int(std::lround(std::exp2(k / 4.0f)));
    return std::max(step, pixels);
}

Texture TextureCache::Image(std::string_view path, int width, int height) {
    if (path.empty()) return {};
    int longest = std::max(1, std::max(width, height));
    int step = SizeStep(longest);
    if (auto it = images_.find(ImageView{path, step}); it != images_.end()) return it->second;
    std::string file = (path.front() == '/' || root_.empty()) ? std::string(path) : root_ + "/" + std::string(path);
    // Both sides scale by the same factor: 24 x 12 has step 27, so k is 1.125 and the load asks
    // for 27 x 14.
    float k = float(step) / float(longest);
    Texture t =
        renderer_.LoadImage(file, int(std::ceil(std::max(1, width) * k)), int(std::ceil(std::max(1, height) * k)));
    ++loads_;
    // A failed load is remembered too, so a missing file is not retried every frame.
    images_.emplace(ImageKey{std::string(path), step}, t);
    return t;
}

Texture TextureCache::ImageAtLeast(std::string_view path, int width, int height) {
    if (path.empty()) return {};
    const int step = SizeStep(std::max(1, std::max(width, height)));
    // Entries run by size step: the first of this path from `step` on is the smallest.
    for (auto it = images_.lower_bound(ImageView{path, step}); it != images_.end(); ++it)
        if (it->first.path == path && it->second) return it->second;
    return Image(path, width, height);
}

Texture TextureCache::Text(const TextRequest& r) {
    if (r.text.empty()) return {};
    TextView view{r.font, r.text, r.pixelSize, r.wrapWidth, int(r.align), r.bold, r.role, r.effect};
    if (auto it = texts_.find(view); it != texts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    Texture t = renderer_.CreateText(r);
    if (spareTexts_.empty()) {
        texts_.emplace(TextKey{std::string(r.font), std::string(r.text), r.pixelSize, r.wrapWidth, int(r.align), r.bold,
                               r.role, r.effect},
                       TextEntry{t, frame_});
        return t;
    }
    // A spare entry's strings keep their storage: assigning a text of no greater length allocates nothing.
    auto node = std::move(spareTexts_.back());
    spareTexts_.pop_back();
    // A key is writable only while its node is outside the map. Set every field before the insert,
    // since all of them decide the order and the old text's values are still here.
    TextKey& key = node.key();
    key.font.assign(r.font);
    key.text.assign(r.text);
    key.pixelSize = r.pixelSize;
    key.wrapWidth = r.wrapWidth;
    key.align = int(r.align);
    key.bold = r.bold;
    key.role = r.role;
    key.effect = r.effect;
    node.mapped() = TextEntry{t, frame_};
    // The lookup above missed, so no equal key can turn this node away.
    texts_.insert(std::move(node));
    return t;
}

void TextureCache::EndFrame(int keepFrames) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // With keepFrames 2, a text last used in frame 5 is freed at the end of frame 7. The
        // minimum of 1 spares texts used in the frame now ending.
        if (frame_ - it->second.lastFrame >= uint64_t(std::max(1, keepFrames))) {
            renderer_.DestroyTexture(it->second.texture.id);
            if (spareTexts_.size() < kSpareTexts) {
                // Taken before the extract, because a node outside the map no longer leads to its
                // neighbour.
                auto next = std::next(it);
                spareTexts_.push_back(texts_.extract(it));
                it = next;
            } else {
                it = texts_.erase(it);
            }
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace Goldrift
