// The picture conversion 'CPIC' and the BMP reader and writer behind it.

#include "host/slots_pictures.h"

#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/win/dib.h"

#include <cstring>

namespace host
{

namespace api = platform::api;

// Converts a picture of one of several formats into a 24-bit BMP. convert_picture checks both
// records and picks a decoder by the source's type; the decoders share one form, Decoded_picture,
// which encode_bmp then writes into a new handle for the target. A reason for a refusal travels
// back through `why` to the report window, and a refusal without one is answered by the error code
// alone. decode_bmp is the plain entry to the BMP reader and drops the reason.
bool decode_bmp(std::string_view data, Decoded_picture& picture)
{
    std::string why;
    return decode_bmp_saying_why(data, picture, why);
}

bool decode_bmp_saying_why(std::string_view data, Decoded_picture& picture, std::string& why)
{
    if (bmp_is_run_length_coded(data))
    {
        const char* damage = decode_rle_bmp(data, picture);
        if (damage != nullptr)
            why = damage;
        return damage == nullptr;
    }
    DIB_layout layout;
    if (!DIB_check_file(data.data(), data.size(), layout))
        return false;
    // Dividing the limit avoids a product that could overflow, and needs a height above zero from
    // the layout check. A 4096 by 4096 picture just passes, as 16777216 / 4096 is 4096; one column
    // more is refused.
    if (std::size_t(layout.width) > picture_pixel_limit / std::size_t(layout.height))
        return false;
    // DIB_pixel is given the data from the bitmap header on, so the file header is stepped over.
    const char* bitmap = data.data() + sizeof(BITMAPFILEHEADER);
    picture.width = layout.width;
    picture.height = layout.height;
    picture.pixels.resize(std::size_t(layout.width) * std::size_t(layout.height));
    for (std::int32_t y = 0; y < layout.height; ++y)
        for (std::int32_t x = 0; x < layout.width; ++x)
            picture.pixels[std::size_t(y) * std::size_t(layout.width) + std::size_t(x)] =
                DIB_pixel(bitmap, layout, x, y);
    return true;
}

GSHandle encode_bmp(const Decoded_picture& picture)
{
    // The loops below index pixels by width and height, so a vector of any other size would be
    // read out of bounds.
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return nullptr;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and get a row of 16.
    // With the 54 header bytes, a 5 by 2 picture makes a file of 54 + 32 = 86 bytes.
    const std::size_t row_bytes = (std::size_t(picture.width) * 3 + 3) / 4 * 4;
    const std::size_t pixels_offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const std::size_t size = pixels_offset + row_bytes * std::size_t(picture.height);
    GSHandle handle = BMAllocateHandle(GSSize(size), 0, 0);
    if (handle == nullptr)
        return nullptr;
    BITMAPFILEHEADER file;
    file.bfSize = DWORD(size);
    file.bfOffBits = DWORD(pixels_offset);
    BITMAPINFOHEADER header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;
    header.biBitCount = 24;
    header.biSizeImage = DWORD(size - pixels_offset);
    char* out = *handle;
    std::memcpy(out, &file, sizeof file);
    std::memcpy(out + sizeof file, &header, sizeof header);
    for (std::int32_t y = 0; y < picture.height; ++y)
    {
        // Bottom-up: the last row of the picture comes first.
        auto* row = reinterpret_cast<unsigned char*>(
            out + pixels_offset + std::size_t(picture.height - 1 - y) * row_bytes);
        for (std::int32_t x = 0; x < picture.width; ++x)
        {
            const std::uint32_t colour =
                picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
            // The bytes go out as blue, green, red: 0x00112233 is stored as 33 22 11.
            row[3 * x] = static_cast<unsigned char>(colour);
            row[3 * x + 1] = static_cast<unsigned char>(colour >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(colour >> 16);
        }
    }
    return handle;
}

namespace
{

Host_result convert_picture(Host& host, void* p1, void* p2)
{
    const auto* source = static_cast<const Host_picture*>(p1);
    auto* target = static_cast<Host_picture*>(p2);
    // The target must arrive without a handle, because its data field is overwritten on success
    // and a handle already there would be lost.
    if (source == nullptr || target == nullptr || source->data == nullptr ||
        target->type != picture_bmp || target->data != nullptr || !BMIsValidHandle(source->data))
        return api::err_bad_argument;
    // This views the source handle's own memory without a copy, so the handle must not be resized
    // or freed while decoding runs.
    const std::string_view data(*source->data, std::size_t(BMGetHandleSize(source->data)));
    Decoded_picture picture;
    bool decoded = false;
    std::string why;
    switch (source->type)
    {
    case picture_bmp:
        decoded = decode_bmp_saying_why(data, picture, why);
        // The reason is set only for run-length coded data; other unreadable bitmaps leave it
        // empty and put no line in the report.
        if (!decoded && !why.empty())
            why = "The picture cannot be converted: its run-length coded bitmap is damaged (" +
                  why + ").";
        break;
    case picture_gif:
        decoded = decode_gif(data, picture);
        break;
    case picture_tiff:
        decoded = decode_tiff(data, picture);
        break;
    case picture_jpeg:
        decoded = decode_jpeg(data, picture, &why);
        if (!decoded)
            why = "The picture cannot be converted: its JPEG data cannot be read (" + why + ").";
        break;
    case picture_pict:
        why = "The picture cannot be converted: this host reads no PICT pictures.";
        break;
    // An unknown type leaves decoded false and the reason empty, so it is refused without a report
    // line.
    default:
        break;
    }
    if (!decoded)
    {
        if (!why.empty())
            host.write_report(why.c_str(), 0);
        return api::err_bad_argument;
    }
    GSHandle bitmap = encode_bmp(picture);
    if (bitmap == nullptr)
        return api::err_memory;
    // The target is touched only here, so every failure leaves it as the caller passed it.
    target->data = bitmap;
    return api::err_ok;
}

} // namespace

void install_picture_slots(Host& host)
{
    Host* self = &host;
    host.register_code(api::slot_host_goodies_call, api::fourcc("CPIC"),
                       [self](void* p1, void* p2, void*)
                       { return convert_picture(*self, p1, p2); });
}

} // namespace host
