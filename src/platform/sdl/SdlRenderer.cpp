/*
 * Draws textured triangles, pictures and text either through SDL's renderer or, when that renderer
 * is a software one, through RasterFrame on plain ARGB pixels; the constructor chooses once and
 * later calls branch on software_. Pictures and text both end as an SDL surface that Adopt turns
 * into an entry of textures_, and Draw looks that entry up by id. A frame runs BeginFrame, then
 * SetClip and Draw, then EndFrame. On the software path draws may still be pending until Finish,
 * so EndFrame, ReadPixels and DestroyTexture finish them before touching pixels. Destroyed entries
 * wait in spareTextures_ and go back into the map with their buffers.
 */
#include "platform/sdl/SdlInternal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/Compat.h"
#include "platform/Log.h"
#include "platform/render/TextLook.h"

namespace Goldrift {

// Draw hands Vertex arrays to SDL by a plain pointer cast, so size and field offsets have to
// agree; a change to Vertex should stop the build here rather than scramble the geometry.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
constexpr size_t kSpareTextures = 64; // map entries kept for reuse; more are freed

// Only `s` is lowered, so `suffix` must be given in lower case: "A.SVG" matches ".svg", but
// nothing matches ".SVG".
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
    }
    return true;
}

// The size an SVG declares on its root (width="256" height="212", plain or px numbers), read
// from the text: rasterising the whole drawing only to learn its size doubled the start-up.
std::optional<SDL_Point> SvgDeclaredSize(const std::string& file) {
    // Only the first 4096 bytes are searched. A missing file, or a root tag that does not close
    // within them, gives nullopt, and LoadImage then measures the drawing by rasterising it.
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    const size_t open = head.find("<svg");
    const size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(head).substr(open, close - open);
    auto number = [&](std::string_view name) -> std::optional<int> {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            // The name must follow white space, so that looking for "width" passes over
            // stroke-width="2", where the character before it is '-'.
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            std::string_view rest = tag.substr(at + name.size());
            if (!rest.starts_with("=\"")) continue;
            rest.remove_prefix(2);
            const std::string_view value = rest.substr(0, rest.find('"'));
            double v = 0;
            auto [end, ec] = Goldrift::from_chars(value.data(), value.data() + value.size(), v);
            const std::string_view unit(end, size_t(value.data() + value.size() - end));
            // Anything but a plain or px number from 1 to 16384 gives up on the declared size:
            // "100%" leaves the unit "%" and is refused. The range test is written in the negative
            // so that NaN fails it too.
            if (ec != std::errc{} || !(unit.empty() || unit == "px") || !(v >= 1 && v <= 16384)) return std::nullopt;
            // Fractions round up, so "211.5px" counts as 212.
            return int(std::ceil(v));
        }
        return std::nullopt;
    };
    const auto w = number("width"), h = number("height");
    if (!w || !h) return std::nullopt;
    return SDL_Point{*w, *h};
}
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::vector<std::string> fontDirs, SDL_Surface* target)
    : renderer_(renderer), fontDirs_(std::move(fontDirs)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textBuffer_.reserve(256);
    spareTextures_.reserve(kSpareTextures);
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer it is treated as a hardware one, and raster_ stays null;
    // code outside the software branches has to test it.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The offscreen surface is drawn on directly when its pixels are plain 32-bit ARGB.
    if (software_ && target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target))
        target_ = target;
    if (software_) {
        // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one
        // thread. A GOLDRIFT_RASTER_THREADS that is not a number reads as 0 and also becomes 1.
        int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        if (const char* env = std::getenv("GOLDRIFT_RASTER_THREADS")) threads = std::clamp(std::atoi(env), 1, 64);
        raster_ = std::make_unique<RasterFrame>(threads);
    }
}

SdlRenderer::~SdlRenderer() {
    // Spare entries need no visit: FreeEntry already ran on them before they were parked.
    // renderer_ is not destroyed here, and it has to outlive this object because its textures are
    // released now.
    for (auto& [id, t] : textures_) FreeEntry(t);
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

void SdlRenderer::FreeEntry(TextureEntry& entry) {
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
    entry.sdl = nullptr;
}

void SdlRenderer::Complain(const std::string& what) {
    // The set remembers each message, so a picture or font that fails on every frame is logged
    // once.
    if (complained_.insert(what).second) Log::Warning(what);
}

void SdlRenderer::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

// The surface's pixels as 0xAARRGGBB rows into `entry` (reusing its storage).
bool SdlRenderer::CopyPixels(SDL_Surface* surface, TextureEntry& entry) {
    const size_t w = size_t(surface->w), h = size_t(surface->h);
    entry.pixels.resize(w * h);
    // Converted straight into the entry: a second picture-sized surface would raise the peak
    // memory while a machine's pictures load.
    if (!SDL_HasColorKey(surface) && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        SDL_LockSurface(surface);
        const int ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                         surface->pitch, SDL_PIXELFORMAT_ARGB8888, entry.pixels.data(), int(w * 4));
        SDL_UnlockSurface(surface);
        if (ok == 0) return true;
    }
    // Reached for colour-keyed and palette surfaces, and when the direct conversion failed. SDL's
    // surface conversion resolves the key and palette into ARGB; the rows are then copied one at a
    // time because the pitch may be wider than w * 4.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    SDL_LockSurface(argb);
    for (size_t y = 0; y < h; ++y)
        std::memcpy(entry.pixels.data() + y * w, static_cast<const uint8_t*>(argb->pixels) + y * size_t(argb->pitch),
                    w * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

// Takes ownership of `surface` and frees it whether or not a texture comes of it, so callers must
// not use it afterwards. Null is accepted and gives an empty Texture, which lets callers pass on a
// failed render directly.
Texture SdlRenderer::Adopt(SDL_Surface* surface) {
    if (!surface) return {};
    TextureEntry made;
    TextureEntry* entry = &made;
    // A spare entry keeps its pixel storage: take one big enough when there is one, so a
    // text redrawn every frame reuses the same few buffers.
    decltype(textures_)::node_type node;
    if (!spareTextures_.empty()) {
        const size_t need = size_t(surface->w) * size_t(surface->h);
        auto fits = std::find_if(spareTextures_.begin(), spareTextures_.end(),
                                 [&](const auto& n) { return n.mapped().pixels.capacity() >= need; });
        // No spare is large enough: take the last one anyway, whose buffer then grows in
        // CopyPixels. This still saves the map node.
        if (fits == spareTextures_.end()) fits = spareTextures_.end() - 1;
        node = std::move(*fits);
        spareTextures_.erase(fits);
        entry = &node.mapped();
    }
    bool ok = false;
    if (software_) {
        ok = CopyPixels(surface, *entry);
        // Alpha is the top byte, so one comparison tests it: 0xff000000 and above has alpha 255,
        // while 0xfeffffff falls below.
        entry->opaque =
            ok && std::all_of(entry->pixels.begin(), entry->pixels.end(), [](uint32_t p) { return p >= 0xff000000u; });
    } else if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        entry->sdl = t;
        ok = true;
    }
    Texture result;
    if (ok) {
        entry->width = surface->w;
        entry->height = surface->h;
        // Ids start at 1 and count upwards without being reused, so 0 stays free to mean "no
        // texture" in Draw, and an id kept after DestroyTexture does not find a newer picture.
        result = {next_++, surface->w, surface->h};
        if (node) {
            // Changing the key of the extracted node and inserting it again moves no pixels and
            // allocates no map node.
            node.key() = result.id;
            textures_.insert(std::move(node));
        } else {
            textures_.emplace(result.id, std::move(made));
        }
    } else if (node) {
        // The conversion failed; the spare goes back so that its storage is not lost.
        spareTextures_.push_back(std::move(node));
    }
    SDL_FreeSurface(surface);
    return result;
}

// A width or height of 0 or less leaves that side free. The box only steers SVG files; other
// formats load at their own size, and the returned Texture tells the real one.
Texture SdlRenderer::LoadImage(std::string_view path, int width, int height) {
    std::string file(path);
    SDL_Surface* surface = nullptr;
    if (EndsWithNoCase(path, ".svg")) {
        // The drawing's own size sets the aspect; then rasterise so that the box is covered.
        auto known = svgSizes_.find(path);
        // With no box asked for, the drawing is wanted at its natural size anyway, so the header
        // is not read and the rasterised result below is used as it is.
        if (known == svgSizes_.end() && (width > 0 || height > 0)) {
            if (auto declared = SvgDeclaredSize(file)) known = svgSizes_.emplace(file, *declared).first;
        }
        if (known == svgSizes_.end()) {
            SDL_Surface* natural = IMG_Load(file.c_str());
            if (!natural) {
                Complain("Cannot load image " + file + ": " + IMG_GetError());
                return {};
            }
            known = svgSizes_.emplace(file, SDL_Point{natural->w, natural->h}).first;
            if (width <= 0 && height <= 0) return Adopt(natural);
            SDL_FreeSurface(natural);
        }
        float nw = float(std::max(1, known->second.x)), nh = float(std::max(1, known->second.y));
        float scale = 1.0f;
        // The larger ratio wins so that both sides reach the box. A 256x212 drawing for a 512x300
        // box has ratios 2.0 and about 1.42; it is rasterised at 2.0, giving 512x424.
        if (width > 0 || height > 0) scale = std::max(width > 0 ? width / nw : 0.0f, height > 0 ? height / nh : 0.0f);
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, int(std::ceil(nw * scale)), int(std::ceil(nh * scale)));
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    if (!surface) {
        Complain("Cannot load image " + file + ": " + IMG_GetError());
        return {};
    }
    return Adopt(surface);
}

// The faces a role sets its text in (Debian's fonts-league-spartan and fonts-lato, under the
// SIL Open Font License; shipped in the data's fonts/), DejaVu Sans when they are missing.
std::string SdlRenderer::FontPath(std::string_view name, FontRole role, bool bold) const {
    auto find = [&](std::string base) -> std::optional<std::string> {
        // A name with a folder is taken literally: no extension is added and its existence is not
        // checked.
        if (base.find('/') != std::string::npos) return base;
        if (!EndsWithNoCase(base, ".ttf") && !EndsWithNoCase(base, ".otf")) base += ".ttf";
        for (const std::string& dir : fontDirs_) {
            std::filesystem::path p = std::filesystem::path(dir) / base;
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
        return std::nullopt;
    };
    // A named font that is in none of the folders is returned unchanged, so Font still tries it
    // and its warning shows the name asked for.
    if (!name.empty()) return find(std::string(name)).value_or(std::string(name));
    const char* face = role == FontRole::Display ? (bold ? "LeagueSpartan-Black.otf" : "LeagueSpartan-Bold.otf")
                                                 : (bold ? "Lato-Bold.ttf" : "Lato-Regular.ttf");
    if (auto path = find(face)) return *path;
    const char* fallback = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    return find(fallback).value_or(fallback);
}

TTF_Font* SdlRenderer::Font(std::string_view name, FontRole role, int pixelSize, bool bold, int ring) {
    // The outline width belongs to the key because SDL_ttf keeps it as state of the font object.
    // Text with a ring therefore opens the face a second time, and the plain font stays without an
    // outline.
    auto key = std::make_tuple(std::string(name), role, pixelSize, bold, ring);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string path = FontPath(name, role, bold);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Complain("Cannot open font " + path + ": " + TTF_GetError());
    } else {
        // The role faces already come from a bold file when `bold` is set. FontPath ignores `bold`
        // for a named font, so there SDL_ttf has to thicken the glyphs.
        if (bold && !name.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (ring > 0) TTF_SetFontOutline(font, ring);
    }
    // A failed open is stored as null too, so the file is not tried again for every text.
    fonts_[key] = font;
    return font;
}

// Renders the text in white, once plain and, when the effect has a ring, once more with an
// outlined font; ComposeTextLook then joins the two. Empty text or a size of 0 or less gives an
// empty Texture, and sizes above 512 are drawn at 512.
Texture SdlRenderer::CreateText(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize <= 0) return {};
    const int size = std::min(request.pixelSize, 512);
    TTF_Font* font = Font(request.font, request.role, size, request.bold, 0);
    if (!font) return {};
    textBuffer_.assign(request.text); // SDL_ttf wants a terminated string
    auto render = [&](TTF_Font* f) {
        TTF_SetFontWrappedAlign(f, request.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : request.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_LEFT);
        return TTF_RenderUTF8_Blended_Wrapped(f, textBuffer_.c_str(), SDL_Color{255, 255, 255, 255},
                                              uint32_t(std::max(0, request.wrapWidth)));
    };
    SDL_Surface* fill = render(font);
    const int ringWidth = TextRingWidth(request.effect, size);
    // A failed render also leaves here: Adopt turns the null surface into an empty Texture.
    if (!fill || ringWidth == 0) return Adopt(fill);
    TTF_Font* ringFont = Font(request.font, request.role, size, request.bold, ringWidth);
    SDL_Surface* ring = ringFont ? render(ringFont) : nullptr;
    // Composing needs a ring at least as large as the fill and both in 32-bit ARGB. Otherwise the
    // text appears without its effect rather than not at all.
    if (!ring || ring->w < fill->w || ring->h < fill->h || fill->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        ring->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (ring) SDL_FreeSurface(ring);
        return Adopt(fill);
    }
    // Both are 32-bit ARGB surfaces from SDL_ttf; the finish goes into the ring's own pixels.
    SDL_LockSurface(fill);
    SDL_LockSurface(ring);
    // The finish is built in a separate buffer because the ring's pixels are still an input while
    // it is made. The buffer is a member so that its storage serves the next text.
    lookBuffer_.resize(size_t(ring->w) * size_t(ring->h));
    ComposeTextLook(
        request.effect, ArgbView{static_cast<const uint32_t*>(fill->pixels), fill->w, fill->h, fill->pitch / 4},
        ArgbView{static_cast<const uint32_t*>(ring->pixels), ring->w, ring->h, ring->pitch / 4}, lookBuffer_.data());
    // lookBuffer_ has packed rows, while the surface's rows are `pitch` bytes apart, so each row
    // is copied separately.
    for (int y = 0; y < ring->h; ++y)
        std::memcpy(static_cast<uint8_t*>(ring->pixels) + size_t(y) * size_t(ring->pitch),
                    lookBuffer_.data() + size_t(y) * size_t(ring->w), size_t(ring->w) * 4);
    SDL_UnlockSurface(ring);
    SDL_UnlockSurface(fill);
    SDL_FreeSurface(fill);
    // The texture takes the ring's size, so outlined text can measure larger than the same text
    // without an effect.
    return Adopt(ring);
}

void SdlRenderer::DestroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // Draws recorded this frame may still read its pixels.
    if (raster_ && raster_->Pending()) raster_->Finish();
    // The raster is told while the address still belongs to this texture; once the entry is spare,
    // Adopt may fill the same buffer with another picture.
    if (raster_) raster_->Forget(it->second.pixels.data());
    FreeEntry(it->second);
    // extract moves the node out with its pixel buffer intact. When 64 spares are already waiting,
    // the entry and its pixels are freed instead.
    if (spareTextures_.size() < kSpareTextures)
        spareTextures_.push_back(textures_.extract(it));
    else
        textures_.erase(it);
}

void SdlRenderer::BeginFrame(Color clear) {
    framed_ = true;
    if (software_) {
        RasterTarget t;
        if (target_) {
            t = {static_cast<uint32_t*>(target_->pixels), target_->w, target_->h, target_->pitch / 4};
        } else {
            int w = 0, h = 0;
            OutputSize(w, h);
            w = std::max(w, 0);
            h = std::max(h, 0);
            // The frame and its streaming texture are made anew when the output size changes, and
            // also when an earlier attempt left no texture.
            if (w != frameWidth_ || h != frameHeight_ || !frameTexture_) {
                if (frameTexture_) SDL_DestroyTexture(frameTexture_);
                frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                  std::max(w, 1), std::max(h, 1));
                // The frame replaces what the window shows; with blending on, pixels whose alpha
                // is below 255 would mix with the old content.
                if (frameTexture_) SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
                frame_.assign(size_t(w) * size_t(h), 0);
                frameWidth_ = w;
                frameHeight_ = h;
            }
            t = {frame_.data(), w, h, w};
        }
        raster_->Begin(t, PackArgb(ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b), ColorByte(clear.a)));
        return;
    }
    // A clip left over from the last frame would otherwise cut this frame's draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b), ColorByte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClip(const PixelRect* rect) {
    if (software_) {
        raster_->SetClip(rect);
        return;
    }
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Id 0 draws plain coloured triangles. An id that is not in the map draws nothing, so using a
// destroyed texture is harmless to the frame.
void SdlRenderer::Draw(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty()) return;
    const TextureEntry* entry = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        entry = &it->second;
    }
    if (software_) {
        // Before the first BeginFrame the raster has been given no target to draw on.
        if (!framed_) return;
        RasterTexture t;
        // Only the address of the pixels is passed along, not a copy, so they have to stay in
        // place until Finish; DestroyTexture sees to that.
        if (entry) t = {entry->pixels.data(), entry->width, entry->height, entry->opaque};
        raster_->Draw(entry ? &t : nullptr, vertices, indices);
        return;
    }
    // Without indices SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(renderer_, entry ? entry->sdl : nullptr, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       int(vertices.size()), indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

void SdlRenderer::EndFrame() {
    if (software_) {
        raster_->Finish();
        // The offscreen surface now holds the frame; a window gets it in one copy.
        if (target_ || !frameTexture_) return;
        SDL_UpdateTexture(frameTexture_, nullptr, frame_.data(), frameWidth_ * 4);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ReadPixels(ImageRgba& out) {
    if (software_) {
        // Draws of the current frame may still be pending, and the pixels are complete only after
        // this.
        raster_->Finish();
        const RasterTarget& t = raster_->Target();
        if (!framed_ || !t.pixels || t.width <= 0 || t.height <= 0) return false;
        out.width = t.width;
        out.height = t.height;
        out.pixels.resize(size_t(t.width) * size_t(t.height) * 4);
        uint8_t* to = out.pixels.data();
        for (int y = 0; y < t.height; ++y) {
            // The stride counts pixels, not bytes, and may exceed the width when the target is an
            // SDL surface.
            const uint32_t* row = t.pixels + size_t(y) * size_t(t.stride);
            for (int x = 0; x < t.width; ++x, to += 4) {
                const uint32_t p = row[x];
                // Unpacks ARGB into the bytes R, G, B, A: 0xff102030 becomes 10 20 30 ff.
                to[0] = uint8_t(p >> 16);
                to[1] = uint8_t(p >> 8);
                to[2] = uint8_t(p);
                to[3] = uint8_t(p >> 24);
            }
        }
        return true;
    }
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h) * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // RGBA32 names the byte order R, G, B, A on any machine, matching the software path. SDL does
    // not promise the back buffer's content after a present, so on a hardware renderer this
    // belongs before EndFrame.
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) == 0;
}

} // namespace Goldrift
