#pragma once
// Whether a data file named as a picture is one the game can draw, from its header alone:
// a PNG's signature, its IHDR size and its closing IEND; a JPEG's markers up to its frame
// size and its end marker; an SVG parsed as XML, with an <svg> root whose width and height or
// viewBox give its size. Nothing is decoded, so checking every picture of a game is cheap.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Zorvan {

// The largest side, in pixels, a picture may have (the game makes a texture of it).
inline constexpr double kMaxPictureSide = 8192;
// The largest SVG file read (it is parsed whole).
inline constexpr std::uintmax_t kMaxSvgBytes = 4u << 20;

// True for the names the game loads as pictures: .png, .jpg, .jpeg and .svg (any case).
bool IsPictureName(const std::filesystem::path& file);

// What is wrong with the picture at `file` ("is empty", "is truncated: ..."), or nothing.
std::optional<std::string> PictureProblem(const std::filesystem::path& file);

} // namespace Zorvan
