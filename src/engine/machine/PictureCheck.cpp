/*
 * Decides whether a file can serve as a picture, and answers with a phrase naming the first
 * problem found, or with nothing when there is none. PictureProblem picks the check by the leading
 * bytes, not by the extension, and hands over the open stream and the file size. PNG and JPEG are
 * judged by their structure and size fields without decoding pixels; an SVG is read whole, run
 * through Xml and measured from its root's attributes. All three share SizeProblem, so the same
 * limits on the sides hold for each format.
 */
#include "engine/machine/PictureCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Zorvan {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads at most 4 bytes, highest first: 00 00 01 00 gives 256.
uint32_t BigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

std::optional<std::string> SizeProblem(double w, double h) {
    // Written as !(w > 0) so that a NaN is refused along with zero and negative sizes.
    if (!(w > 0) || !(h > 0)) return fmt::format("has no size ({}x{} px)", w, h);
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return fmt::format("is {}x{} px; a picture may be at most {}x{}", w, h, kMaxPictureSide, kMaxPictureSide);
    return std::nullopt;
}

// Signature, IHDR first (its size), IEND last.
std::optional<std::string> PngProblem(std::ifstream& in, std::uintmax_t size) {
    std::array<unsigned char, 24> head{};
    in.seekg(0);
    // The least a PNG can hold: 8 bytes of signature, 25 of IHDR chunk (length, type, 13 of data,
    // checksum) and 12 of IEND. It also keeps the seek to the tail below from going before the
    // start.
    if (size < 8 + 25 + 12 || !in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return "is truncated: a PNG too short for its header";
    if (BigEndian(&head[8], 4) != 13 || std::string_view(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR")
        return "is not a valid PNG: it does not start with its IHDR header";
    // Width and height are the first two fields of the IHDR data, which starts at byte 16 after
    // the signature, the length and the type.
    if (auto p = SizeProblem(BigEndian(&head[16], 4), BigEndian(&head[20], 4))) return p;
    // An IEND chunk carries no data, so its length, type and checksum are fixed and can be
    // compared as a whole.
    static constexpr std::array<unsigned char, 12> kEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::array<unsigned char, 12> tail{};
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    if (!in.read(reinterpret_cast<char*>(tail.data()), tail.size()) || tail != kEnd)
        return "is truncated: the PNG does not end with its IEND chunk";
    return std::nullopt;
}

// Markers up to the first frame header (its size); the end marker last.
std::optional<std::string> JpegProblem(std::ifstream& in, std::uintmax_t size) {
    // Skips the start marker, which PictureProblem has already matched; the third byte it saw
    // there is the first byte of the next marker.
    in.seekg(2);
    std::optional<std::string> frame;
    for (;;) {
        int c = in.get();
        if (c != 0xFF) return "is not a valid JPEG: a marker is missing";
        while (c == 0xFF) c = in.get();
        if (c == EOF) return "is truncated: the JPEG ends before its frame header";
        // These markers stand alone with no length field, so the next marker follows directly.
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;
        std::array<unsigned char, 7> seg{};
        if (!in.read(reinterpret_cast<char*>(seg.data()), 2)) return "is truncated: the JPEG ends inside a marker";
        const uint32_t length = BigEndian(seg.data(), 2);
        // The length counts its own two bytes. Anything smaller would make `length - 2` below wrap
        // around.
        if (length < 2) return "is not a valid JPEG: a marker of no length";
        // The frame headers lie in 0xC0 to 0xCF, but C4, C8 and CC in that range are not frame
        // headers and are skipped like other segments.
        const bool isFrame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (isFrame) {
            if (length < 8 || !in.read(reinterpret_cast<char*>(seg.data() + 2), 5))
                return "is truncated: the JPEG ends inside its frame header";
            // After the 2 length bytes and 1 precision byte the height comes first, then the
            // width, hence seg[5] before seg[3].
            if (auto p = SizeProblem(BigEndian(&seg[5], 2), BigEndian(&seg[3], 2))) return p;
            break;
        }
        if (c == 0xDA || c == 0xD9) return "is not a valid JPEG: no frame header before its image data";
        // The two length bytes are already read, so a segment of length 16 has 14 bytes left to
        // skip.
        in.seekg(length - 2, std::ios::cur);
    }
    std::array<unsigned char, 2> tail{};
    in.clear();
    // The segments after the frame header are not walked; only the last two bytes are looked at.
    // The caller has seen at least three bytes, so the subtraction stays in range.
    in.seekg(static_cast<std::streamoff>(size - 2));
    if (!in.read(reinterpret_cast<char*>(tail.data()), 2) || tail[0] != 0xFF || tail[1] != 0xD9)
        return "is truncated: the JPEG does not end with its end marker";
    return std::nullopt;
}

// A small XML reader: well-formedness only (tags balanced, attributes quoted, one root),
// keeping the root's name and attributes.
class Xml {
public:
    // Keeps only a view, so the text must outlive the reader. One cursor, `i_`, is shared by the
    // methods, and a failure leaves it near the fault so that Fail can give the line.
    explicit Xml(std::string_view text) : s_(text) {}

    std::optional<std::string> Parse() {
        // Steps over a UTF-8 byte order mark.
        if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
        if (auto p = Misc()) return p;
        if (i_ >= s_.size() || s_[i_] != '<') return Fail("no root element");
        if (auto p = Element(0)) return p;
        if (auto p = Misc()) return p;
        if (i_ < s_.size()) return Fail("content after the root element");
        return std::nullopt;
    }

    std::string rootName;
    // Values are kept as written, with entities such as &amp; checked but not replaced.
    std::vector<std::pair<std::string, std::string>> rootAttributes;

private:
    std::string_view s_;
    size_t i_ = 0;

    std::string Fail(std::string_view what) const {
        size_t line =
            1 + std::count(s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(std::min(i_, s_.size())), '\n');
        return fmt::format("is not a valid SVG: {} (line {})", what, line);
    }
    bool At(std::string_view t) const { return s_.substr(i_).starts_with(t); }
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Skips past `end`; false when the text ends first.
    bool Past(std::string_view end) {
        // On failure the cursor stays put, so an unclosed comment is reported at the line where it
        // opens.
        const size_t k = s_.find(end, i_);
        if (k == std::string_view::npos) return false;
        i_ = k + end.size();
        return true;
    }
    static bool NameChar(char c, bool first) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted without
        // decoding them.
        if (u >= 0x80 || std::isalpha(u) || c == '_' || c == ':') return true;
        return !first && (std::isdigit(u) || c == '-' || c == '.');
    }
    // Returns an empty string and does not move when the first character cannot start a name;
    // callers use that as their error test.
    std::string Name() {
        const size_t start = i_;
        while (i_ < s_.size() && NameChar(s_[i_], i_ == start)) ++i_;
        return std::string(s_.substr(start, i_ - start));
    }

    // Comments, processing instructions, a doctype and white space between elements.
    std::optional<std::string> Misc() {
        for (;;) {
            Space();
            if (At("<!--")) {
                if (!Past("-->")) return Fail("a comment is not closed");
            } else if (At("<?")) {
                if (!Past("?>")) return Fail("a processing instruction is not closed");
            } else if (At("<!DOCTYPE")) {
                // A doctype may hold declarations in [ ], each with its own '>', so only a '>'
                // outside the brackets closes it.
                int depth = 0;
                for (; i_ < s_.size(); ++i_) {
                    if (s_[i_] == '[') ++depth;
                    if (s_[i_] == ']') --depth;
                    if (s_[i_] == '>' && depth <= 0) break;
                }
                if (i_++ >= s_.size()) return Fail("the doctype is not closed");
            } else {
                return std::nullopt;
            }
        }
    }

    // Checks the '&'s from the cursor up to `end`, which lies at a quote or a '<'. An entity needs
    // a ';' before `end`, at least one character between, and at most 12 bytes from '&' to ';'.
    // Its name is not looked up.
    std::optional<std::string> Text(size_t end) {
        for (; i_ < end; ++i_) {
            if (s_[i_] != '&') continue;
            const size_t semi = s_.find(';', i_);
            if (semi == std::string_view::npos || semi > end || semi == i_ + 1 || semi - i_ > 12)
                return Fail("an '&' that starts no entity");
            i_ = semi;
        }
        return std::nullopt;
    }

    // Expects the cursor on the '<' of a start tag and leaves it past the end of that element.
    // Each child is read by a nested call, so the depth limit bounds the stack use.
    std::optional<std::string> Element(int depth) {
        if (depth > 256) return Fail("elements nested too deep");
        ++i_; // '<'
        const std::string name = Name();
        if (name.empty()) return Fail("a tag without a name");
        std::set<std::string> seen;
        for (;;) {
            const size_t before = i_;
            Space();
            if (i_ >= s_.size()) return Fail(fmt::format("the tag <{}> is not closed", name));
            if (At("/>") || At(">")) break;
            // Nothing was skipped although another attribute seems to follow, as in a="1"b="2".
            if (i_ == before) return Fail(fmt::format("no space between the attributes of <{}>", name));
            const std::string key = Name();
            if (key.empty()) return Fail(fmt::format("a stray character in the tag <{}>", name));
            Space();
            if (i_ >= s_.size() || s_[i_] != '=') return Fail(fmt::format("the attribute {} has no value", key));
            ++i_;
            Space();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return Fail("an attribute value is not quoted");
            const char quote = s_[i_++];
            // Kept apart because Text moves the cursor while it checks the value.
            const size_t start = i_;
            const size_t close = s_.find(quote, i_);
            if (close == std::string_view::npos) return Fail("an attribute value is not closed");
            if (s_.substr(i_, close - i_).find('<') != std::string_view::npos)
                return Fail("a '<' in an attribute value");
            if (auto p = Text(close)) return p;
            if (!seen.insert(key).second) return Fail(fmt::format("the attribute {} is given twice", key));
            if (depth == 0) rootAttributes.emplace_back(key, std::string(s_.substr(start, close - start)));
            i_ = close + 1;
        }
        // Set before the content is read, and only for the outermost element.
        if (depth == 0) rootName = name;
        if (At("/>")) {
            i_ += 2;
            return std::nullopt;
        }
        ++i_; // '>'
        for (;;) {
            const size_t lt = s_.find('<', i_);
            if (lt == std::string_view::npos) return Fail(fmt::format("<{}> is not closed (the file ends)", name));
            if (auto p = Text(lt)) return p;
            i_ = lt;
            if (At("</")) {
                i_ += 2;
                const std::string closing = Name();
                Space();
                // White space is allowed after the closing name, as in </g >, but the name must
                // equal the opening one, prefix included.
                if (closing != name || i_ >= s_.size() || s_[i_] != '>')
                    return Fail(fmt::format("<{}> is closed by </{}>", name, closing));
                ++i_;
                return std::nullopt;
            }
            if (At("<!--")) {
                if (!Past("-->")) return Fail("a comment is not closed");
            } else if (At("<![CDATA[")) {
                if (!Past("]]>")) return Fail("a CDATA section is not closed");
            } else if (At("<?")) {
                // What is left must be a child element. A doctype in here fails too, since '!'
                // cannot start a name.
                if (!Past("?>")) return Fail("a processing instruction is not closed");
            } else if (auto p = Element(depth + 1)) {
                return p;
            }
        }
    }
};

// A decimal number at the start of [b, e) and where it ends, or nullptr when there is none
// (strtod: the web build's standard library reads no floating point with from_chars).
const char* ReadNumber(const char* b, const char* e, double& v) {
    // strtod needs a terminated string, so the range is copied and the end is mapped back to the
    // caller's buffer.
    const std::string text(b, e);
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old value would
    // look like a failure.
    errno = 0;
    v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE) return nullptr;
    return b + (end - text.c_str());
}

// A length of the root: a number with no unit or px; nothing for a percentage (relative).
std::optional<double> Length(const std::string& text, bool& bad) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(*b))) ++b;
    double v = 0;
    const char* end = ReadNumber(b, e, v);
    // strtod also accepts words such as inf and nan, which are no sizes.
    if (!end || !std::isfinite(v)) {
        bad = true;
        return std::nullopt;
    }
    const std::string unit(end, e);
    if (unit == "%") return std::nullopt;
    if (!unit.empty() && unit != "px") {
        // Pixels per unit at 96 px an inch: 72pt gives 72 * 4 / 3 = 96, and 10mm about 37.8. An em
        // counts as 16 px.
        static const std::pair<const char*, double> kUnits[] = {{"pt", 4.0 / 3},   {"pc", 16}, {"mm", 96 / 25.4},
                                                                {"cm", 96 / 2.54}, {"in", 96}, {"em", 16}};
        for (const auto& [name, px] : kUnits)
            if (unit == name) return v * px;
        bad = true;
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> SvgProblem(std::ifstream& in, std::uintmax_t size) {
    // Tested before reading, because the whole text goes into memory.
    if (size > kMaxSvgBytes) return fmt::format("is an SVG of {} bytes; at most {} are read", size, kMaxSvgBytes);
    in.seekg(0);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Xml xml(text);
    if (auto p = xml.Parse()) return p;
    // Drops a namespace prefix: svg:svg gives svg. Without a colon find returns npos, and npos + 1
    // wraps to 0, so the whole name stays.
    const std::string local = xml.rootName.substr(xml.rootName.find(':') + 1);
    if (local != "svg") return fmt::format("is not an SVG: its root element is <{}>", xml.rootName);
    std::optional<double> width, height;
    std::optional<std::array<double, 4>> box;
    for (const auto& [key, value] : xml.rootAttributes) {
        bool bad = false;
        if (key == "width") width = Length(value, bad);
        if (key == "height") height = Length(value, bad);
        if (bad) return fmt::format("is not a valid SVG: its {} \"{}\" is not a length", key, value);
        if (key == "viewBox") {
            std::string list = value;
            // Commas and spaces both separate the numbers, so "0,0,24,24" reads like "0 0 24 24".
            std::replace(list.begin(), list.end(), ',', ' ');
            std::array<double, 4> v{};
            const char* p = list.data();
            const char* e = p + list.size();
            for (auto& x : v) {
                while (p < e && *p == ' ') ++p;
                const char* next = ReadNumber(p, e, x);
                if (!next || !std::isfinite(x))
                    return fmt::format("is not a valid SVG: its viewBox \"{}\" is not four numbers", value);
                p = next;
            }
            box = v;
        }
    }
    // The third and fourth numbers are the box's width and height. They must be in range even when
    // the root gives its own size.
    if (box)
        if (auto p = SizeProblem((*box)[2], (*box)[3])) return p;
    if (width || height) {
        // A side that is absent or a percentage is taken from the viewBox: width 50 with the box 0
        // 0 100 200 is checked as 50x200. Without a box it counts as 0 and is refused.
        const double w = width.value_or(box ? (*box)[2] : 0), h = height.value_or(box ? (*box)[3] : 0);
        if (auto p = SizeProblem(w, h)) return p;
    } else if (!box) {
        return "is an SVG without a size: its <svg> has neither width and height nor a viewBox";
    }
    return std::nullopt;
}

} // namespace

// Looks at the name alone, in any letter case; whether the content fits is for PictureProblem to
// say.
bool IsPictureName(const fs::path& file) {
    const std::string ext = Lower(file.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".svg";
}

std::optional<std::string> PictureProblem(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    if (size == 0) return "is empty";
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto got = static_cast<size_t>(in.gcount());
    // A file shorter than 8 bytes leaves the stream failed, and the checks could not read from it
    // again without this.
    in.clear();
    static constexpr std::array<unsigned char, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A full match needs all 8 bytes; `got` keeps the zeros left by a short read from counting as
    // content.
    if (got == 8 && head == kPng) return PngProblem(in, size);
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return JpegProblem(in, size);
    // Text: an SVG when it opens with markup (after a byte order mark or white space).
    size_t k = got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF ? 3 : 0;
    while (k < got && std::isspace(head[k])) ++k;
    // When the bytes read are nothing but white space the markup may still follow, so the SVG
    // check decides.
    if (k == got || head[k] == '<') return SvgProblem(in, size);
    return "is not a picture (neither PNG, JPEG nor SVG)";
}

} // namespace Zorvan
