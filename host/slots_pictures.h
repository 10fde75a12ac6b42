#pragma once

// The host's picture conversion 'CPIC' (slot 60): a picture record of any type becomes a BMP
// in a new memory handle (14-byte file header, 40-byte bitmap header, 24-bit rows from the
// bottom up). The stand-in reads BMP (uncompressed, bit fields, and run-length coded RLE8 and
// RLE4), GIF (the first image of the file) and baseline TIFF (uncompressed or PackBits strips;
// bilevel, grey, palette and RGB) and JPEG (through the system's libjpeg); it has no PICT
// reader and answers that, and every picture it cannot read, with err_bad_argument. A PICT
// gets a line in the report window naming the kind the host cannot convert, a damaged run-
// length coded bitmap one with what is wrong with it, and a JPEG the library refuses one with
// the library's reason. No decoder reads past the end of the data, and a picture larger than
// picture_pixel_limit pixels is refused.

#include "host/host.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host
{

inline constexpr std::size_t picture_pixel_limit = std::size_t(1) << 24;

// A decoded picture: colours as 0x00RRGGBB, rows from the top.
struct Decoded_picture
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// False, with the picture left in no defined state, for data the decoder cannot read.
bool decode_bmp(std::string_view data, Decoded_picture& picture);
// The same; `why` receives what is wrong with a run-length coded bitmap it refuses (and stays
// as it is for any other refusal).
bool decode_bmp_saying_why(std::string_view data, Decoded_picture& picture, std::string& why);
bool decode_gif(std::string_view data, Decoded_picture& picture);
bool decode_tiff(std::string_view data, Decoded_picture& picture);
// `why`, when given, receives the library's reason for a refusal.
bool decode_jpeg(std::string_view data, Decoded_picture& picture, std::string* why = nullptr);

// Whether the data is a BMP file whose bitmap header says BI_RLE8 or BI_RLE4.
bool bmp_is_run_length_coded(std::string_view data);
// Decodes such a bitmap (slots_pictures_rle.cpp); null when it is read, else what is wrong.
const char* decode_rle_bmp(std::string_view data, Decoded_picture& picture);

// The BMP file image of a picture; null when the handle cannot be had.
GSHandle encode_bmp(const Decoded_picture& picture);

// 'CPIC': p1 the source record (type and handle, both the caller's), p2 the target record of
// type 1 without a handle, which receives the new handle (the caller's to free).
void install_picture_slots(Host& host);

} // namespace host
